// A determiner of one thing ("this", "each", "every", "another", "a", "an") that opens a clause
// takes a singular noun, so a word in "-s" right after it, or after it and one or two singular
// nouns, cannot be the plural noun that ends its noun group: it is the clause's verb.
// "This option forces all relocations to be put into the object file" (as(1)), "This variable
// controls how the shell interacts with the user" (bash(1)), "and each supports a slightly
// different subset of these optional algorithms" (gpg(1)). Read as the noun ("Estas fuerzas de
// opción", "cada apoyos"), the word made a plural compound of the subject and left the clause
// without its verb. "this" and "each" may stand alone as the subject ("each
// supports"); after the others a noun comes first ("a means" is a noun).
// A finite verb after the word, or after it and one more noun, leaves it a noun of the subject
// ("Every user changes are"), and so does a noun of time before it ("each time files change"),
// where the determiner opens a phrase of time and the noun after it a clause of its own.
#include <string_view>

#include "core/text/StringUtilities.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/lexical/verb-agreement/ClauseOpenings.h"
#include "translator/sentence/SentenceState.h"

namespace {

bool IsSingularOnlyDeterminer(std::string_view word) {
  static constexpr std::string_view kDeterminers[] = {"this",    "each", "every",
                                                      "another", "a",    "an"};
  return EqualsAnyNoCaseAscii(word, kDeterminers);
}

bool StandsAloneAsSubject(std::string_view word) {
  return EqualsNoCaseAscii(word, "this") || EqualsNoCaseAscii(word, "each");
}

// Nouns of time and amount that open a phrase of their own after the determiner ("each time",
// "a few", "a lot").
bool OpensPhraseOfTimeOrAmount(std::string_view word) {
  static constexpr std::string_view kNouns[] = {
      "time", "way", "day",    "week",  "month",   "year",     "moment",  "few",
      "lot",  "bit", "couple", "dozen", "hundred", "thousand", "million", "number"};
  return EqualsAnyNoCaseAscii(word, kNouns);
}

}  // namespace

void LexicalAnalysisContext::DropNounReadingsOfVerbsAfterSingularDeterminers() {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  for (uint16_t w = 1; w + 1 < count; ++w) {
    if (!words[w].text.ends_with('s') || !HasThirdPersonPresentReading(w, false)) continue;
    if (!HasPluralNounReading(w)) continue;
    // The determiner, with at most two singular nouns or adjectives after it.
    uint16_t determiner = w;
    bool found = false;
    bool timeOrAmount = false;
    for (int between = 0; determiner > 0 && between <= 2 && !found; ++between) {
      --determiner;
      if (IsSingularOnlyDeterminer(words[determiner].text) &&
          HasReadingWhere(determiner, IsDeterminerSymbol)) {
        found = between > 0 || StandsAloneAsSubject(words[determiner].text);
        break;
      }
      if (!ReadsOnlyAs(determiner, IsNounGroupWordSymbol) || HasPluralNounReading(determiner))
        break;
      timeOrAmount = timeOrAmount || OpensPhraseOfTimeOrAmount(words[determiner].text);
    }
    if (!found || timeOrAmount) continue;
    if (determiner > 0 && !OpensClause(words[determiner - 1].text) &&
        !ReadsOnlyAs(static_cast<uint16_t>(determiner - 1), IsMarkBeforeClause)) {
      continue;
    }
    const auto after = static_cast<uint16_t>(w + 1);
    if (HasFiniteVerbReading(after)) continue;
    if (after + 1 < count && HasNounReading(after) &&
        HasFiniteVerbReading(static_cast<uint16_t>(after + 1))) {
      continue;
    }
    DropNounReadingsOf(w);
  }
}
