// "which" after a comma or a noun, before a finite verb, is the relative pronoun: "the crash,
// which killed three people", "a table of names which need to be exported", "..., which must be
// distributed under the terms of Sections 1 and 2". Read as the question determiner ("qué"), it
// took the verb for a participle before a noun ("qué personas asesinadas") and left the clause
// without its verb; read as the question pronoun ("cuál"), it asked a question in the middle of a
// statement. The verb is finite when it is a past, an auxiliary or "be" or "have" in a tensed
// form, or a present that no noun reading shares ("which file" keeps its question); adverbs
// between the two ("which usually means") are skipped. After a word that is only a verb
// ("decide which was better") "which" stays the question word.
#include <string_view>

#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

namespace {

bool IsAdverbSymbol(std::string_view symbol) { return symbol.starts_with("ADV"); }

bool IsAuxiliarySymbol(std::string_view symbol) {
  return symbol.starts_with("AUX") || symbol == "BE" || symbol == "HAVE";
}

bool IsQuestionWordSymbol(std::string_view symbol) { return symbol == "DET" || symbol == "WHQ"; }

}  // namespace

bool LexicalAnalysisContext::HasFiniteVerbReading(uint16_t word) const {
  const bool noun = HasNounReading(word);
  const ChartCell& cell = Cell(0, word);
  for (uint16_t k = 0; k < cell.ItemCount; ++k) {
    if (!cell.Items[k].IsLexical()) continue;
    const FinePOS_EX reading = ReadingOf(cell.Items[k]);
    const char* name = SymbolNameOf(reading);
    if (name == nullptr) continue;
    const char form = FormCodeOf(reading);
    const bool tensed = form == 'C' || form == 'S' || form == 'P';
    if (IsAuxiliarySymbol(name) && tensed) return true;
    // A noun reading beside a present or past ("need", "set") leaves the word to the parse.
    if (IsLexicalVerbSymbol(name) && tensed && !noun) return true;
  }
  return false;
}

void LexicalAnalysisContext::DropQuestionReadingsOfRelativeWhich() {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  for (uint16_t w = 1; w + 1 < count; ++w) {
    if (words[w].text != "which") continue;
    const uint16_t before = w - 1;
    if (words[before].text != "," && !HasNounReading(before)) continue;
    uint16_t verb = w + 1;
    while (verb + 1 < count && ReadsOnlyAs(verb, IsAdverbSymbol)) ++verb;
    if (!HasFiniteVerbReading(verb)) continue;
    DropReadingsWhere(w, IsQuestionWordSymbol);
  }
}

bool LexicalAnalysisContext::ReadsOnlyAs(uint16_t word,
                                         bool (*test)(std::string_view symbol)) const {
  const ChartCell& cell = Cell(0, word);
  bool any = false;
  for (uint16_t k = 0; k < cell.ItemCount; ++k) {
    if (!cell.Items[k].IsLexical()) continue;
    const char* name = SymbolNameOf(ReadingOf(cell.Items[k]));
    if (name == nullptr || !test(name)) return false;
    any = true;
  }
  return any;
}
