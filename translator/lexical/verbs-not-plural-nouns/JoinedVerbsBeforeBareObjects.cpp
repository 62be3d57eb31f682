// A word in "-s" after "and", in a clause whose verb is a third person singular present, is a
// second verb of that subject when a bare plural noun follows it, its object: "Creates rate
// object of type node and sets parameters" (tc(8)), "does the opposite and copies files from a
// source directory" (a container manager's manual), "Resets index entries and updates files in
// the working tree" (git-reset(1)). Read as a plural noun ("conjuntos", "copias",
// "actualizaciones"), it made a noun group with the noun after it and left the clause one verb
// short. English seldom puts a plural noun before another as its modifier ("file names", not
// "files names"), so the plural after the word is what it governs.
// The word after the verb must read as a plural noun and as nothing that opens a noun phrase of
// its own (an article, a determiner), where the verb reading needs no help.
#include <string_view>

#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

void LexicalAnalysisContext::DropNounReadingsOfJoinedVerbsBeforeBareObjects() {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  for (uint16_t w = 2; w + 1 < count; ++w) {
    if (words[w - 1].text != "and" || !words[w].text.ends_with('s')) continue;
    const uint16_t object = static_cast<uint16_t>(w + 1);
    if (!HasPluralNounReading(object) || HasReadingWhere(object, IsDeterminerSymbol)) continue;
    if (!HasPluralNounReading(w) || !HasThirdPersonPresentReading(w, false)) continue;
    // The clause's own verb: a third person singular present before "and".
    bool firstVerb = false;
    for (uint16_t v = 0; v + 1 < w && !firstVerb; ++v)
      firstVerb = HasThirdPersonPresentReading(v, false);
    if (!firstVerb) continue;
    DropNounReadingsOf(w);
  }
}
