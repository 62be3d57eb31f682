// The Spanish verb-form table and its mapping onto grammar symbols.
#include "dictionary/codes/SpanishVerbForms.h"

#include "core/symbols/GrammarSymbolNames.h"

// Turns a numeric verb-form code into a grammar symbol code in two steps: the code finds a name,
// and the name is looked up among the grammar symbols. The array position fixes each code, so
// inserting or reordering names renumbers the forms after them. The map is derived from this array
// on first use and then shared by later calls.
constinit const char* const SpanishVerbForms[kVerbFormCount] = {
    "Tns1pFut", "Tns1pFutSubj", "Tns1pImperf", "Tns1pImperfSubj",  // 2
    "Tns1pPast", "Tns1pPres", "Tns1pPresSubj", "Tns1pPret",  // 6
    "Tns1pCond", "Tns1pImperative", "Tns1sFut", "Tns1sFutSubj",  // 10
    "Tns1sImperf", "Tns1sImperfSubj", "Tns1sPast", "Tns1sPres",  // 14
    "Tns1sPresSubj", "Tns1sPret", "Tns1sCond", "Tns1sImperative",  // 18
    "Tns2pFut", "Tns2pFutSubj", "Tns2pImperf", "Tns2pImperfSubj",  // 22
    "Tns2pPast", "Tns2pPres", "Tns2pPresSubj", "Tns2pPret",  // 26
    "Tns2pCond", "Tns2pImperative", "Tns2sFut", "Tns2sFutSubj",  // 30
    "Tns2sImperf", "Tns2sImperfSubj", "Tns2sPast", "Tns2sPres",  // 34
    "Tns2sPresSubj", "Tns2sPret", "Tns2sCond", "Tns2sImperative",  // 38
    "Tns3pFut", "Tns3pFutSubj", "Tns3pImpeerf", "Tns3pImperf",  // 42
    "Tns3pImperfSubj", "Tns3pPast", "Tns3pPres", "Tns3pPresSubj",  // 46
    "Tns3pPret", "Tns3pCond", "Tns3pImperative", "Tns3sFut",  // 50
    "Tns3sFutSubj", "Tns3sImperf", "Tns3sImperfSubj", "Tns3sPast",  // 54
    "Tns3sPres", "Tns3sPresSubj", "Tns3sPret", "Tns3sCond",  // 58
    "Tns3sImperative", "TnsImp", "Gerund", "PastParticiple",  // 62
    "PastParticiple2",  // 66
};

const std::map<int32_t, std::string_view>& VerbFormNameByCode() {
  static const std::map<int32_t, std::string_view> names = [] {
    std::map<int32_t, std::string_view> map;
    // Position 0 becomes code 2 and position 64 becomes code 66. The map's views point at the
    // string literals, which live as long as the program.
    for (int32_t i = 0; i < kVerbFormCount; ++i)
      map.emplace(kFirstVerbFormCode + i, SpanishVerbForms[i]);
    return map;
  }();
  return names;
}

int32_t VerbFormSymbol(int32_t code) {
  const auto& names = VerbFormNameByCode();
  const auto found = names.find(code);
  if (found == names.end()) return code;
  const int symbol = FindGrammarSymbol(found->second);
  // A negative result means the name is no symbol, so code 44 comes back as 44. The return value
  // alone does not show whether it is a symbol or an unchanged code.
  return symbol >= 0 ? symbol : code;
}
