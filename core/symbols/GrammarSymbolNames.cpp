// The grammar symbol name list and lookups into it.
#include "core/symbols/GrammarSymbolNames.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

constinit const char* const GrammarSymbolNames[kGrammarSymbolCount + 1] = {
#include "core/symbols/GrammarSymbolNames.inc"
    nullptr,
};

const char* GrammarSymbolName(int code) {
  if (code < 0 || code >= kGrammarSymbolCount) return nullptr;
  return GrammarSymbolNames[code];
}

namespace {

// Open addressing over the names' codes: the tree-rule index looks up thousands of names while
// a process starts, and this table is built without allocating.
class SymbolNameTable {
 public:
  SymbolNameTable() {
    slots_.fill(kEmpty);
    // The first code of a name stays, as a scan from code 0 would find it.
    for (int code = 0; code < kGrammarSymbolCount; ++code) {
      size_t slot = 0;
      if (Probe(GrammarSymbolNames[code], slot) < 0) slots_[slot] = static_cast<int16_t>(code);
    }
  }

  int Find(std::string_view name) const {
    size_t slot = 0;
    return Probe(name, slot);
  }

 private:
  static constexpr size_t kSlots = 4096;  // a power of two, over twice the symbol count
  static constexpr int16_t kEmpty = -1;
  static_assert(kGrammarSymbolCount * 2 <= static_cast<int>(kSlots));

  static size_t Hash(std::string_view name) {
    uint32_t hash = 2166136261u;  // FNV-1a
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
  }

  // The code of the name, or -1 with slot at the empty slot where it would go.
  int Probe(std::string_view name, size_t& slot) const {
    for (slot = Hash(name) & (kSlots - 1);; slot = (slot + 1) & (kSlots - 1)) {
      const int16_t code = slots_[slot];
      if (code == kEmpty) return -1;
      if (name == GrammarSymbolNames[code]) return code;
    }
  }

  std::array<int16_t, kSlots> slots_;
};

}  // namespace

int FindGrammarSymbol(std::string_view name) {
  static const SymbolNameTable table;
  return table.Find(name);
}
