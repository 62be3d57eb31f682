// "before", "after" and "since" read as adverbs only where they end their clause: "no idea why
// or how this was broken before" (a changelog), "registers before use and restore after" (a
// compiler's notes), "by new additions since" (a library's news). With an object or a clause
// after them they are the preposition or the conjunction ("before switching": "antes de
// cambiar"); an adverb reading there let the parse take them for "antes" with a gerund or a noun
// phrase of time after it.
#include <string_view>

#include "core/text/StringUtilities.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

namespace {

bool IsTimeWordWithAdverbReading(std::string_view word) {
  if (word.size() != 5 && word.size() != 6) return false;
  return EqualsNoCaseAscii(word, "before") || EqualsNoCaseAscii(word, "after") ||
         EqualsNoCaseAscii(word, "since");
}

// Marks that end a clause or the phrase it stands in.
bool EndsClauseOrPhrase(std::string_view symbol) {
  return IsPhraseEndMarkSymbol(symbol) || symbol == "CLOSEQ" || symbol == "DASH";
}

bool IsAdverbSymbol(std::string_view symbol) { return symbol == "ADV"; }

}  // namespace

void LexicalAnalysisContext::DropAdverbReadingsOfTimeWordsInsideClauses() {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  for (uint16_t w = 0; w + 1 < count; ++w) {
    if (!IsTimeWordWithAdverbReading(words[w].text)) continue;
    if (ReadsOnlyAs(static_cast<uint16_t>(w + 1), EndsClauseOrPhrase)) continue;
    if (ReadsOnlyAs(w, IsAdverbSymbol)) continue;
    DropReadingsWhere(w, IsAdverbSymbol);
  }
}
