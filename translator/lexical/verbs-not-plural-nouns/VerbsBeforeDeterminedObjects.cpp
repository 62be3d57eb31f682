// A word in "-s" between the singular noun that ends a clause's subject and an article, a
// determiner or a possessive is the verb, the noun phrase after it its object: "The chown command
// sets the owner of the file named by the file operand" (curl(1)), "but the --show-forced-updates
// option guarantees this check occurs" (git-fetch(1)), "log.date config variable sets a default
// value" (git-log(1)). Read as a plural noun of the subject's compound ("las garantías de
// opción"), the word left two noun phrases side by side and the clause without its verb; English
// puts a noun phrase right after another only as a second object, after a verb.
// The subject opens the clause (first in the sentence, after a mark or a word that opens a
// clause), with an article or a determiner and at most two nouns or adjectives before its last
// noun, so that a phrase of place or time before a clause ("In the output fields the ...") stays
// as it is. A gerund before the word takes it as its object ("when reading files whose
// encodings are unknown"). "that", the relative words and "each", "all" and "both" after the word
// are left to the parse: the first open a relative of the noun ("the records that were"), and
// the others stand after a plural subject ("the release notes each describe").
#include <string_view>

#include "core/text/StringUtilities.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/lexical/verb-agreement/ClauseOpenings.h"
#include "translator/sentence/SentenceState.h"

namespace {

bool LeftToTheParse(std::string_view word) {
  static constexpr std::string_view kWords[] = {"that", "whose", "which", "what",
                                                "each", "all",   "both"};
  return EqualsAnyNoCaseAscii(word, kWords);
}

}  // namespace

void LexicalAnalysisContext::DropNounReadingsOfVerbsBeforeDeterminedObjects() {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  for (uint16_t w = 1; w + 1 < count; ++w) {
    if (!words[w].text.ends_with('s') || !HasThirdPersonPresentReading(w, false)) continue;
    if (!HasPluralNounReading(w)) continue;
    const auto object = static_cast<uint16_t>(w + 1);
    if (!HasReadingWhere(object, IsDeterminerSymbol) || LeftToTheParse(words[object].text)) {
      continue;
    }
    const auto noun = static_cast<uint16_t>(w - 1);
    if (!HasNounReading(noun) || HasPluralNounReading(noun)) continue;
    // A gerund before the word takes it as its object: "when reading files whose ...".
    if (words[noun].text.ends_with("ing") && HasReadingWhere(noun, IsLexicalVerbSymbol)) continue;
    // The subject's first word: an article or a determiner, or the first of its nouns.
    uint16_t first = noun;
    bool bounded = false;
    for (int between = 0; between <= 2 && !bounded; ++between) {
      if (first == 0) {
        bounded = true;
        break;
      }
      const auto before = static_cast<uint16_t>(first - 1);
      if (HasReadingWhere(before, IsDeterminerSymbol) && !HasReadingWhere(before, IsNounSymbol)) {
        first = before;
        bounded = true;
        break;
      }
      if (OpensClause(words[before].text) || ReadsOnlyAs(before, IsMarkBeforeClause)) {
        bounded = true;
        break;
      }
      if (!ReadsOnlyAs(before, IsNounGroupWordSymbol)) break;
      first = before;
    }
    if (!bounded) continue;
    // A bare noun first in the sentence that is also a bare verb opens a command: "Show commits
    // more recent than a date".
    if (first == 0 && first == noun && HasBaseVerbReading(noun)) continue;
    if (first > 0 && !OpensClause(words[first - 1].text) &&
        !ReadsOnlyAs(static_cast<uint16_t>(first - 1), IsMarkBeforeClause)) {
      continue;
    }
    DropNounReadingsOf(w);
  }
}
