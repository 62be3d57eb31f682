// A subject of a determiner and a plural noun that opens a clause takes the verb without "-s".
// A word after the plural noun that reads as a singular noun and as that bare verb is the verb:
// "the AFS libraries need -lucb on Solaris" (findutils README), "some C libraries use this"
// (a build manual), "if the databases need to be upgraded" (a database manual), ", those
// utilities need to" (a changelog). A plural noun ends a compound rarely, so the noun reading
// ("las bibliotecas necesidad") lost the verb. A finite verb after the word, or after it and one
// more noun, leaves it a noun of the subject ("the jobs table is", "the packages build system
// is"). One or two names or adjectives may stand between the determiner and the noun ("the AFS
// libraries").
#include <string_view>

#include "core/text/StringUtilities.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/lexical/verb-agreement/ClauseOpenings.h"
#include "translator/sentence/SentenceState.h"

namespace {

// Determiners of a plural noun.
bool IsPluralDeterminer(std::string_view word) {
  static constexpr std::string_view kDeterminers[] = {
      "the", "these", "those", "all", "some", "many", "most", "such", "other", "several",
      "its", "their", "your", "our", "his", "my"};
  return EqualsAnyNoCaseAscii(word, kDeterminers);
}

bool IsNameOrAdjectiveSymbol(std::string_view symbol) {
  return IsNounOrAdjectiveSymbol(symbol) || symbol == "ALLCAPWORD";
}

}  // namespace

void LexicalAnalysisContext::DropNounReadingsOfVerbsAfterPluralSubjects() {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  for (uint16_t w = 2; w + 1 < count; ++w) {
    const uint16_t noun = static_cast<uint16_t>(w - 1);
    if (!ReadsOnlyAs(noun, IsNounSymbol) || !HasPluralNounReading(noun)) continue;
    if (!HasNounReading(w) || !HasBaseVerbReading(w) || HasPluralNounReading(w)) continue;
    // The determiner, with at most two names or adjectives before the noun.
    uint16_t determiner = noun;
    bool found = false;
    for (int between = 0; determiner > 0 && between <= 2 && !found; ++between) {
      --determiner;
      found = IsPluralDeterminer(words[determiner].text);
      if (!found && !ReadsOnlyAs(determiner, IsNameOrAdjectiveSymbol)) break;
    }
    if (!found) continue;
    if (determiner > 0 && !OpensClause(words[determiner - 1].text) &&
        !ReadsOnlyAs(static_cast<uint16_t>(determiner - 1), IsMarkBeforeClause)) {
      continue;
    }
    const auto after = static_cast<uint16_t>(w + 1);
    if (HasFiniteVerbReading(after)) continue;
    // Or after a noun of the compound: "the new packages build system is".
    if (after + 1 < count && ReadsOnlyAs(after, IsNounSymbol) &&
        HasFiniteVerbReading(static_cast<uint16_t>(after + 1))) {
      continue;
    }
    DropNounReadingsOf(w);
  }
}
