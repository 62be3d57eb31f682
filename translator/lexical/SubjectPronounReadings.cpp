// A word right after a subject pronoun that reads as the present of a verb agreeing with it is
// that verb: "when it starts in an interactive mode" (GPL-3), "for each command it runs"
// (grep(1)), "the copies you make or distribute" (GFDL-1.3). Its noun reading ("starts", "runs",
// "make") would make the pronoun an object with a second object after it, which outscores the
// clause; after a word that is only a verb the pronoun is that object ("Give it names"), and the
// noun stays.
#include <string_view>

#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

namespace {

bool IsVerbSymbol(std::string_view symbol) {
  return symbol.starts_with("V") || symbol.starts_with("AUX") || symbol == "BE" || symbol == "HAVE";
}

// The first letter of the lexicon's first grammar code of the present that agrees with the
// pronoun: "S" the third person singular ("runs"), "P" the present without person marks
// ("make"); 0 for a word that is no subject pronoun.
char PresentCodeAfter(std::string_view word) {
  for (const std::string_view pronoun : {"it", "It", "he", "He", "she", "She"}) {
    if (word == pronoun) return 'S';
  }
  for (const std::string_view pronoun : {"I", "we", "We", "they", "They", "you", "You"}) {
    if (word == pronoun) return 'P';
  }
  return 0;
}

bool IsAgreeingPresent(const FinePOS_EX& reading, char code) {
  const char* name = SymbolNameOf(reading);
  if (name == nullptr || !IsVerbSymbol(name)) return false;
  return FormCodeOf(reading) == code;
}

}  // namespace

bool LexicalAnalysisContext::ReadsOnlyAsVerb(uint16_t word) const {
  return ReadsOnlyAs(word, IsVerbSymbol);
}

void LexicalAnalysisContext::DropNounReadingsAfterSubjectPronouns() {
  const std::vector<SentenceWord>& words = State->words;
  for (uint16_t w = 1; w < WordCount(); ++w) {
    const char code = PresentCodeAfter(words[w - 1].text);
    if (code == 0) continue;
    if (w >= 2 && ReadsOnlyAsVerb(static_cast<uint16_t>(w - 2))) continue;
    const ChartCell& cell = Cell(0, w);
    bool verb = false;
    for (uint16_t k = 0; k < cell.ItemCount && !verb; ++k) {
      verb = cell.Items[k].IsLexical() && IsAgreeingPresent(ReadingOf(cell.Items[k]), code);
    }
    if (verb) DropNounReadingsOf(w);
  }
}

void LexicalAnalysisContext::DropNounReadingsOf(uint16_t word) {
  ChartCell& cell = Cell(0, word);
  for (uint16_t k = cell.ItemCount; k-- > 0;) {
    if (cell.Items[k].IsLexical() &&
        CategoryValueOf(ReadingOf(cell.Items[k])) == kNounCategoryValue) {
      cell.RemoveItem(k);
    }
  }
}
