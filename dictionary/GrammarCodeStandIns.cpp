// Stand-ins that resolve a grammar-code row's symbol name and translation letter until the
// grammar symbol list and the Spanish part-of-speech letter list exist in the code base; both
// bodies are to become lookups in those lists, with the same results.
#include <string_view>

#include "dictionary/GrammarCodeTable.h"

namespace {

struct SymbolCode {
  std::string_view name;
  uint32_t code;
};

// Only the symbols that grammar-code rows name, with their codes in the grammar symbol list.
constexpr SymbolCode kRowSymbols[] = {
    {"ADJ", 3},         {"ADJP", 4},    {"ADV", 5},          {"ADVP", 7},      {"AUX", 9},
    {"DECINUMBER", 15}, {"N", 22},      {"NP", 26},          {"PP", 30},       {"PREP", 31},
    {"S", 42},          {"VI01", 51},   {"VP", 52},          {"VT01", 54},     {"ORDNUM", 74},
    {"NUMBER", 152},    {"VT07", 254},  {"VI03", 256},       {"ADJ04", 296},   {"CONJ", 465},
    {"HOURNUM", 510},   {"YEAR", 668},  {"ALLCAPWORD", 669}, {"MINNUM", 1059}, {"VT03b", 1265},
    {"VT16", 1498},     {"VI04", 1635}, {"VT07e", 1640},
};

// The Spanish part-of-speech letters in list order.
constexpr const char* kPOSLetters[] = {"<<BAD>>", "<<UNKNOWN>>", "A", "N", "P", "Q",    "V",
                                       "R",       "Y",           "C", "E", "D", "I",    "J",
                                       "U",       "W",           "?", "n", "B", nullptr};

}  // namespace

uint32_t GrammarCodeSymbol(const GrammarCodeRecord& row) {
  for (const SymbolCode& symbol : kRowSymbols) {
    if (symbol.name == row.grammarSymbolName) return symbol.code;
  }
  return 0;  // "<<BAD>>"
}

uint32_t GrammarCodeTranslationPOS(const GrammarCodeRecord& row) {
  const char letter[2] = {row.translationCode[0], '\0'};
  uint32_t position = 0;
  StringInList(kPOSLetters, letter, position);
  return position;
}
