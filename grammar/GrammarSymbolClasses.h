// The grammar's symbol classes: which grammar symbols each numbered class lists.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// One listed member of a class.
struct SymbolClassEntry {
  uint16_t symbol = 0;
  uint8_t flag = 0;

  bool operator==(const SymbolClassEntry&) const = default;
};

// Classes are numbered from 0; each lists at most 100 entries sorted by symbol (a symbol may
// appear twice with different flags). Stored per class as a u32 count and 100 slots of 4 bytes
// {u16 symbol, u8 flag, u8 zero}. The membership test with its name rules lives with the
// sentence state; this is only the data.
class GrammarSymbolClasses {
public:
  static constexpr size_t kMaxEntries = 100;

  GrammarSymbolClasses() = default;
  // Throws GrammarLoadError for a class over 100 entries or out of symbol order.
  explicit GrammarSymbolClasses(std::vector<std::vector<SymbolClassEntry>> classes);

  size_t ClassCount() const { return classes_.size(); }
  // The entries of a class; none for a class beyond the table.
  std::span<const SymbolClassEntry> Entries(size_t classNumber) const;

private:
  std::vector<std::vector<SymbolClassEntry>> classes_;
};
