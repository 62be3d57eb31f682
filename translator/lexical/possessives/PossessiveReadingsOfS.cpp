// "'s" after a noun and before a noun, or an adjective and a noun, is the possessive, never
// "is": "%p locale's equivalent of either AM or PM" (date(1)), "the file's size" (stat(1)), "a
// contributor's essential patent claims" (a licence), "prior to man's command line" (man(1)).
// Read as "is", it made a clause of them ("la configuración regional es equivalente"). The owner
// reads as a noun, and as a verb or an adjective at most ("the file's size"); after a pronoun, a
// wh-word or "there" ("it's", "what's new", "there's a file") "'s" keeps "is".
#include <string_view>

#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

namespace {

// A noun, or a word that is a verb or an adjective as well ("file", "set"); never a pronoun,
// an adverb or a wh-word.
bool IsContentWordSymbol(std::string_view symbol) {
  return IsNounOrAdjectiveSymbol(symbol) || IsLexicalVerbSymbol(symbol);
}

}  // namespace

void LexicalAnalysisContext::DropBeReadingsOfPossessiveS() {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  for (uint16_t w = 1; w + 1 < count; ++w) {
    const uint16_t owner = static_cast<uint16_t>(w - 1);
    if (words[w].text != "'s" || !HasNounReading(owner) ||
        !ReadsOnlyAs(owner, IsContentWordSymbol)) {
      continue;
    }
    const uint16_t next = static_cast<uint16_t>(w + 1);
    // An adjective between: "the file's original name", not "the file's empty".
    const bool ownedNoun =
        HasNounReading(next) || (next + 1 < count && HasReadingWhere(next, IsAdjectiveSymbol) &&
                                 HasNounReading(static_cast<uint16_t>(next + 1)));
    if (ownedNoun) DropReadingsWhere(w, IsBeSymbol);
  }
}
