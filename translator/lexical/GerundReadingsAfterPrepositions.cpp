// A word in "-ing" after a preposition reads as a gerund, an adjective or a noun; the word after
// it tells which.
// - Before an article, a determiner or a number it is the gerund with its object: "without
//   reading a new line of input" (sed manual), "by asserting a patent infringement claim"
//   (MPL-2.0), "by setting the LC_ALL environment variable" (grep manual). An adjective or a noun
//   takes no determiner after it, yet read so ("perdedor", "lectura") it made a compound of the
//   phrase after it.
// - A word that is an adjective too, before a bare noun or adjective, is that adjective: "from
//   existing variable values" (bash manual), "lines of leading context" (grep manual), "the
//   varying numbers of leading blanks in fields" (the coreutils manual). Its object would need a
//   determiner or be a plain noun in this place, and the adjective is by far the commoner reading.
// - A word that is a noun too, with nothing after it but the end of its clause, is that noun:
//   "agreed to in writing" (Apache-2.0), "reach testing after ten days" (a base system's FAQ),
//   "open for reading". A gerund there would have no object, and the noun is the name of the
//   activity. Before "and" or "or" and a second word in "-ing" the parse decides.
// - A word that is a noun too, before a noun of aim or cause, is that noun: "for debugging
//   purposes" (a debugger's manual), "for testing purposes" (a test suite's notes), "for
//   licensing reasons" (a package's changelog). The gerund would take the aim for its object
//   ("para depurar propósitos").
#include <string_view>

#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

namespace {

bool OpensNounPhraseWithDeterminer(std::string_view symbol) {
  return symbol == "ART" || symbol == "DET" || symbol == "NUMBER";
}

// Nouns of the aim or the cause of something, which a word in "-ing" before them names the
// activity of rather than takes for its object: "for debugging purposes", "for testing
// purposes", "for licensing reasons".
bool NamesAnAim(std::string_view text) {
  return text == "purpose" || text == "purposes" || text == "reason" || text == "reasons";
}

// Marks after which the gerund's phrase is over: punctuation and the conjunctions.
bool EndsPhrase(std::string_view symbol) {
  return IsPhraseEndMarkSymbol(symbol) || symbol.starts_with("CONJ") || symbol == "OR" ||
         symbol == "BUT";
}

}  // namespace

void LexicalAnalysisContext::SettleGerundReadingsAfterPrepositions() {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  for (uint16_t w = 1; w < count; ++w) {
    if (!words[w].text.ends_with("ing")) continue;
    if (!HasReadingWhere(static_cast<uint16_t>(w - 1), IsPrepositionSymbol)) continue;
    if (!HasLexicalReadingWhere(w, IsGerundReading)) continue;
    const uint16_t next = static_cast<uint16_t>(w + 1);
    // A conjunction before a second word in "-ing" may join two gerunds ("after reading and
    // changing the file"), which the parse tells apart from two nouns.
    const bool atEnd =
        next >= count || (ReadsOnlyAs(next, EndsPhrase) &&
                          !(next + 1 < count && words[next + 1].text.ends_with("ing")));
    // Which readings give way: the adjectives and nouns before a determiner, the gerund before
    // a bare noun (when an adjective reading is there to take its place) or at the end.
    bool dropOthers = false;
    bool dropGerund = false;
    if (!atEnd && NamesAnAim(words[next].text) && HasNounReading(w)) {
      dropGerund = true;
    } else if (!atEnd && HasReadingWhere(next, OpensNounPhraseWithDeterminer)) {
      dropOthers = true;
    } else if (!atEnd && HasReadingWhere(w, IsAdjectiveSymbol) &&
               HasReadingWhere(next, IsNounOrAdjectiveSymbol)) {
      dropGerund = true;
    } else if (atEnd && HasNounReading(w)) {
      dropGerund = true;
    }
    if (!dropOthers && !dropGerund) continue;
    ChartCell& cell = Cell(0, w);
    for (uint16_t k = cell.ItemCount; k-- > 0;) {
      if (!cell.Items[k].IsLexical()) continue;
      const FinePOS_EX reading = ReadingOf(cell.Items[k]);
      const char* name = SymbolNameOf(reading);
      if (name == nullptr) continue;
      const bool other = CategoryValueOf(reading) == kNounCategoryValue || IsAdjectiveSymbol(name);
      if ((dropOthers && other) || (dropGerund && IsGerundReading(reading))) cell.RemoveItem(k);
    }
  }
}
