// A word in "-s" after "that only" or "it only", before an article, a determiner or a possessive,
// is the verb of the subject that the pronoun is (or, for "that", of the relative clause it
// opens), the noun phrase after it its object: "the command makes a commit that only records the
// changes made to the named paths" (git-commit(1)), "place a drop-in file name.conf there that
// only changes the specific settings one is interested in" (systemd.unit(5)), "this option
// doesn't inhibit access to any address family, it only changes the order in which the addresses
// are accessed" (wget(1)). Read as a plural noun ("eso solo récords los cambios", "ello solo
// cambios el orden"), the word made the pronoun a phrase of its own and "only" the focus of a
// noun phrase, and left the clause without its verb; a plural noun does not stand right before an
// article or a determiner of a noun phrase of its own.
// "so that" and "such that" open a clause whose subject may follow "only" ("so that only files
// ..."), and are left to the parse.
#include <string_view>

#include "core/text/StringUtilities.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

void LexicalAnalysisContext::DropNounReadingsOfVerbsAfterPronounAndOnly() {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  for (uint16_t w = 2; w + 1 < count; ++w) {
    if (!words[w].text.ends_with('s') || !HasThirdPersonPresentReading(w, false)) continue;
    if (!HasPluralNounReading(w)) continue;
    if (!EqualsNoCaseAscii(words[w - 1].text, "only")) continue;
    const std::string_view pronoun = words[w - 2].text;
    if (!EqualsNoCaseAscii(pronoun, "that") && !EqualsNoCaseAscii(pronoun, "it")) continue;
    if (w >= 3 && (EqualsNoCaseAscii(words[w - 3].text, "so") ||
                   EqualsNoCaseAscii(words[w - 3].text, "such"))) {
      continue;
    }
    if (!HasReadingWhere(static_cast<uint16_t>(w + 1), IsDeterminerSymbol)) continue;
    DropNounReadingsOf(w);
  }
}
