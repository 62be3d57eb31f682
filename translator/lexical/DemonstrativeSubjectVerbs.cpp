// "this", and "which" after a comma, before a word in "-s" that reads as a third person singular
// present: the word is the verb of that pronoun, for "this" takes no plural noun, ", which" rarely
// does, and the few singular nouns in "-s" that are also such a present ("means") have "of" after
// them when they are nouns. "this causes apt-get to ignore a hold" (apt-get(8)), "This means
// choosing binary versus text can affect ..." (grep(1)), "a kind of \"copyleft\", which means that
// derivative works ..." (GFDL-1.3). The noun readings ("causas", "medios") would make the pronoun
// a determiner ("estas causas") and leave the clause without a verb wherever the sentence does
// not parse whole.
#include <string_view>

#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/sentence/SentenceState.h"

void LexicalAnalysisContext::DropNounReadingsAfterDemonstrativeSubjects() {
  const std::vector<SentenceWord>& words = State->words;
  for (uint16_t w = 1; w < WordCount(); ++w) {
    const std::string_view previous = words[w - 1].text;
    const bool demonstrative = previous == "this" || previous == "This";
    const bool relative = previous == "which" && w >= 2 && words[w - 2].text == ",";
    if (!demonstrative && !relative) continue;
    if (!words[w].text.ends_with('s') || !HasThirdPersonPresentReading(w, false)) continue;
    // "this means of transport": a noun that "of" follows keeps its noun reading.
    if (w + 1 < WordCount() && words[w + 1].text == "of") continue;
    DropNounReadingsOf(w);
  }
}
