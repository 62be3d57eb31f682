/*
 * Decides whether one reading falls in the broad part of speech of another. The first reading is
 * reduced to its high-level class, while the second is judged by the name of its grammar symbol,
 * so the two arguments are not interchangeable. Prepositions must also agree in type.
 */
#include "translator/matching/BroadCategory.h"

#include <string_view>

#include "core/symbols/GrammarSymbolNames.h"
#include "dictionary/model/EntryRep_EX.h"
#include "translator/matching/SymbolClasses.h"

namespace {

uint16_t CategoryValue(const FinePOS_EX& reading) {
  return static_cast<uint16_t>(reading.GetRep()->GetGrammarSymbol(reading.GetIndex()));
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

// Index 3 of the second code adds 1 and index 4 adds 2: "00011" gives 3, "0001" gives 1, and a
// shorter code 0.
uint32_t PrepositionTypeBits(FinePOS_EX reading) {
  const FinePOSCodes codes = reading.GetRep()->GetCodes(reading.GetIndex());
  const std::string_view second = codes.Get(1);
  uint32_t bits = 0;
  if (second.size() >= 4 && second[3] == '1') bits |= 1;
  if (second.size() >= 5 && second[4] == '1') bits |= 2;
  return bits;
}

// Only 1 against 2 fails; 0 and 3 go with any type.
bool PrepositionTypesCompatible(FinePOS_EX a, FinePOS_EX b) {
  const uint32_t ta = PrepositionTypeBits(a);
  const uint32_t tb = PrepositionTypeBits(b);
  return ta == tb || ta == 0 || tb == 0 || ta == 3 || tb == 3;
}

bool MatchesBroadCategory(FinePOS_EX a, FinePOS_EX b) {
  const uint16_t category = CategoryValue(b);
  if (category >= kFirstAnonymousSymbol) return false;
  const char* rawName = GrammarSymbolName(category);
  // A string_view must not be built from null; the empty name matches no case below.
  const std::string_view name = rawName == nullptr ? std::string_view() : rawName;
  switch (CategoryHighLevelPOS(CategoryValue(a))) {
    case HighLevelPOS::Noun:
      return StartsWith(name, "N");
    case HighLevelPOS::Verb:
      return StartsWith(name, "V");
    case HighLevelPOS::Adjective:
      return StartsWith(name, "ADJ");
    case HighLevelPOS::PrepositionalPhrase:
      return name == "PP";
    case HighLevelPOS::Adverb:
      return StartsWith(name, "ADV");
    case HighLevelPOS::Preposition:
      return StartsWith(name, "PREP") && PrepositionTypesCompatible(a, b);
    case HighLevelPOS::Conjunction:
      return name == "CONJ";
    default:
      return false;
  }
}
