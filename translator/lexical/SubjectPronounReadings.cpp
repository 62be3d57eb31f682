// A word right after "he", "she" or "it" that reads as a third person singular present is that
// verb: "when it starts in an interactive mode" (GPL-3), "for each command it runs" (grep(1)),
// "it strips the CR characters" (grep(1)). Its plural noun reading ("starts", "runs") would make
// the pronoun an object with a second object after it, which outscores the clause; after a word
// that is only a verb the pronoun is that object ("Give it names"), and the noun stays.
#include <string_view>

#include "core/symbols/GrammarSymbolNames.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

namespace {

bool IsVerbSymbol(std::string_view symbol) {
  return symbol.starts_with("V") || symbol.starts_with("AUX") || symbol == "BE" ||
         symbol == "HAVE";
}

bool IsThirdPersonSubjectPronoun(std::string_view word) {
  return word == "it" || word == "It" || word == "he" || word == "He" || word == "she" ||
         word == "She";
}

// A verb reading whose English form is the third person singular present: the lexicon's first
// grammar code of such a form starts with "S".
bool IsThirdPersonPresent(const FinePOS_EX& reading) {
  const char* name = GrammarSymbolName(CategoryValueOf(reading));
  if (name == nullptr || !IsVerbSymbol(name)) return false;
  const FinePOSCodes codes = GrammarCodesOf(reading);
  return !codes.Get(0).empty() && codes.Get(0).front() == 'S';
}

}  // namespace

bool LexicalAnalysisContext::ReadsOnlyAsVerb(uint16_t word) const {
  const ChartCell& cell = Cell(0, word);
  bool any = false;
  for (uint16_t k = 0; k < cell.ItemCount; ++k) {
    if (!cell.Items[k].IsLexical()) continue;
    const char* name = GrammarSymbolName(CategoryValueOf(ReadingOf(cell.Items[k])));
    if (name == nullptr || !IsVerbSymbol(name)) return false;
    any = true;
  }
  return any;
}

void LexicalAnalysisContext::DropNounReadingsAfterSubjectPronouns() {
  const std::vector<SentenceWord>& words = State->words;
  for (uint16_t w = 1; w < WordCount(); ++w) {
    if (!IsThirdPersonSubjectPronoun(words[w - 1].text)) continue;
    if (w >= 2 && ReadsOnlyAsVerb(static_cast<uint16_t>(w - 2))) continue;
    ChartCell& cell = Cell(0, w);
    bool verb = false;
    for (uint16_t k = 0; k < cell.ItemCount && !verb; ++k) {
      verb = cell.Items[k].IsLexical() && IsThirdPersonPresent(ReadingOf(cell.Items[k]));
    }
    if (!verb) continue;
    for (uint16_t k = cell.ItemCount; k-- > 0;) {
      if (cell.Items[k].IsLexical() &&
          CategoryValueOf(ReadingOf(cell.Items[k])) == kNounCategoryValue) {
        cell.RemoveItem(k);
      }
    }
  }
}
