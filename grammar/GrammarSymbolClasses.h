// The grammar's symbol classes: which grammar symbols each numbered class lists.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/symbols/SymbolClassTable.h"

using SymbolClassEntry = SymbolClassTable::Entry;

// Classes are numbered from 0 (at most SymbolClassTable::kClassCount); each lists at most 100
// entries sorted by symbol (a symbol may appear twice with different flags). Stored per class as
// a u32 count and 100 slots of 4 bytes {u16 symbol, u8 flag, u8 zero}. The membership test with
// its name rules reads it through the SymbolClassTable interface.
class GrammarSymbolClasses : public SymbolClassTable {
 public:
  static constexpr size_t kMaxEntries = SymbolClassTable::kMaxEntries;

  GrammarSymbolClasses() = default;
  // Throws GrammarLoadError for too many classes, a class over 100 entries or out of symbol
  // order.
  explicit GrammarSymbolClasses(std::vector<std::vector<SymbolClassEntry>> classes);

  size_t ClassCount() const { return classes_.size(); }
  // The entries of a class; none for a class beyond the table.
  std::span<const SymbolClassEntry> Entries(size_t classNumber) const;
  std::span<const Entry> ClassEntries(int classNumber) const override;

 private:
  std::vector<std::vector<SymbolClassEntry>> classes_;
};
