// A subject of a determiner and one singular noun that opens a clause takes the third person
// singular: the next word is not its verb when that verb would lack the "-s". So where the word
// after the noun is also a noun, and a present in "-s" follows it, the word ends the subject as
// a noun of the compound and the present is the verb: "the stop position defaults to the line's
// end" (sort(1)), "the file name matches a pattern", "the build process takes long". The bare
// verb reading ("la parada coloca valores predeterminados") broke the subject and turned the verb
// into a plural noun, and the plural noun alone joined the subject as one more noun. A finite
// verb after the present leaves it a noun of the subject ("the user interface changes were").
// The clause opens the sentence or follows a mark, a conjunction or a subordinating word, so a
// verb that takes an object and a bare verb ("let the program run") is never before it.
#include <string_view>

#include "core/text/StringUtilities.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/lexical/verb-agreement/ClauseOpenings.h"
#include "translator/sentence/SentenceState.h"

namespace {

// Determiners of a singular noun.
bool IsSingularDeterminer(std::string_view word) {
  static constexpr std::string_view kDeterminers[] = {
      "the", "a", "an", "this", "each", "every", "its", "his", "their", "your", "our", "my"};
  return EqualsAnyNoCaseAscii(word, kDeterminers);
}

}  // namespace

void LexicalAnalysisContext::DropBaseVerbReadingsAfterSingularSubjects() {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  for (uint16_t w = 2; w + 1 < count; ++w) {
    const uint16_t determiner = static_cast<uint16_t>(w - 2);
    const uint16_t noun = static_cast<uint16_t>(w - 1);
    const uint16_t verb = static_cast<uint16_t>(w + 1);
    if (!IsSingularDeterminer(words[determiner].text)) continue;
    if (determiner > 0 && !OpensClause(words[determiner - 1].text) &&
        !ReadsOnlyAs(static_cast<uint16_t>(determiner - 1), IsMarkBeforeClause)) {
      continue;
    }
    if (!HasNounReading(noun) || HasPluralNounReading(noun)) continue;
    if (!HasNounReading(w) || !HasBaseVerbReading(w)) continue;
    if (!words[verb].text.ends_with('s') || !HasThirdPersonPresentReading(verb, false)) continue;
    // "the user interface changes were ...": a finite verb after the present makes it a noun.
    if (verb + 1 < count && HasFiniteVerbReading(static_cast<uint16_t>(verb + 1))) continue;
    DropLexicalReadingsWhere(w, IsBaseVerbReading);
    DropNounReadingsOf(verb);
  }
}
