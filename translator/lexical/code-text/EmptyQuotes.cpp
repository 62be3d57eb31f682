// Two quotes with nothing between them write the empty string, a value like any other: one name
// kept as written, the object or the complement that the sentence needs ("to override it" after
// it is then a purpose, not a noun):
//   "Setting GDBHISTSIZE to "-1" or to "" now" (gdb NEWS)
//   "entry sends extra notify::text with "" on destroy" (a toolkit's NEWS)
//   "If <path> is present but empty, e.g.  -C "", then the" (git(1))
#include <vector>

#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/preparation/SpecialWords.h"
#include "translator/sentence/SentenceState.h"

void LexicalAnalysisContext::AddEmptyQuoteReadings(Dictionary_EX recognisedForms) {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  for (uint16_t w = 0; w + 1 < count; ++w) {
    if (words[w].text != SpecialWord::kOpenQuote || words[w].followedByBlank ||
        words[w + 1].text != SpecialWord::kCloseQuote) {
      continue;
    }
    const uint16_t last = static_cast<uint16_t>(w + 1);
    AddCodeTextSpan(w, last, recognisedForms);
    w = last;
  }
}
