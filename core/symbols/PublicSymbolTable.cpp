// Conversions between internal grammar symbol codes and public symbol ids.
#include "core/symbols/PublicSymbolTable.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/symbols/GrammarSymbolNames.h"

constinit const PublicSymbolRow PublicSymbolTable[kPublicSymbolCount] = {
#include "core/symbols/PublicSymbolTable.inc"
};

namespace {

// Names compare as strcmp does: unsigned bytes.
bool ComparePublicSymbolNames(const PublicSymbolRow& a, const PublicSymbolRow& b) {
  return std::strcmp(a.name, b.name) < 0;
}

// The table's own order is broken at its end, so a binary search over it misses some names.
// This copy is sorted properly once and searched instead.
const std::vector<PublicSymbolRow>& RowsByName() {
  static const std::vector<PublicSymbolRow> rows = [] {
    std::vector<PublicSymbolRow> sorted(std::begin(PublicSymbolTable), std::end(PublicSymbolTable));
    std::stable_sort(sorted.begin(), sorted.end(), ComparePublicSymbolNames);
    return sorted;
  }();
  return rows;
}

// The name of the row with this id, or null when no row has it.
const char* FindPublicSymbolName(uint32_t id) {
  for (const PublicSymbolRow& row : PublicSymbolTable) {
    if (row.id == id) return row.name;
  }
  return nullptr;
}

}  // namespace

uint32_t SymbolToPublicId(int code) {
  const char* name = GrammarSymbolName(code);
  if (name == nullptr) return kNoPublicId;
  const std::vector<PublicSymbolRow>& rows = RowsByName();
  const PublicSymbolRow key{0, name};
  const auto found = std::lower_bound(rows.begin(), rows.end(), key, ComparePublicSymbolNames);
  if (found == rows.end() || std::strcmp(found->name, name) != 0) return kNoPublicId;
  return found->id;
}

int32_t PublicIdToSymbol(uint32_t id) {
  const char* name = FindPublicSymbolName(id);
  if (name == nullptr || *name == '\0') return 0;
  const int code = FindGrammarSymbol(name);
  return code >= 0 ? code : static_cast<int32_t>(id);
}
