// The grammar symbol name list and lookups into it.
#include "core/symbols/GrammarSymbolNames.h"

#include <string_view>
#include <unordered_map>

constinit const char* const GrammarSymbolNames[kGrammarSymbolCount + 1] = {
#include "core/symbols/GrammarSymbolNames.inc"
    nullptr,
};

const char* GrammarSymbolName(int code) {
  if (code < 0 || code >= kGrammarSymbolCount) return nullptr;
  return GrammarSymbolNames[code];
}

int FindGrammarSymbol(std::string_view name) {
  // Built once on first use; emplace keeps the first code of a name, as a scan from code 0 would.
  static const std::unordered_map<std::string_view, int> index = [] {
    std::unordered_map<std::string_view, int> map;
    map.reserve(kGrammarSymbolCount);
    for (int code = 0; code < kGrammarSymbolCount; ++code)
      map.emplace(GrammarSymbolNames[code], code);
    return map;
  }();
  const auto found = index.find(name);
  return found == index.end() ? -1 : found->second;
}
