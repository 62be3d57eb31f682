// "(s)" written straight after a noun marks its plural: "owner(s)", "the package(s) you wish to
// upgrade", "any patent claim(s)". The grammar reads the letter as a noun in parentheses and
// joins it to the noun before it. Apart from a word ("execution (s), sticky bit (t)") the same
// letter is the label of an item, as "(r)" and "(w)" are, and keeps no noun reading to join.
#include "core/text/StringUtilities.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/sentence/SentenceState.h"

void LexicalAnalysisContext::DropNounReadingsOfLabelsInParentheses() {
  const std::vector<SentenceWord>& words = State->words;
  for (uint16_t letter = 1; letter + 1 < WordCount(); ++letter) {
    if (words[letter].text != "s" || words[letter - 1].text != "(" ||
        words[letter + 1].text != ")")
      continue;
    const bool joinedToWord = letter >= 2 && !words[letter - 2].followedByBlank &&
                              !words[letter - 1].followedByBlank &&
                              !words[letter].followedByBlank;
    if (!joinedToWord) DropNounReadingsOf(letter);
  }
}
