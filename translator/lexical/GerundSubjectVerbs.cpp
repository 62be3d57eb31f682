// A gerund that opens a clause with its object is the clause's subject, and the next word in
// "-s" that reads as a third person singular present is the clause's verb: "removing a package
// leaves its configuration files" (apt-get(8)), "Using -s ignores -L and -P" (cp(1)), "Running
// the test suite takes a few minutes" (a package README). The word's noun readings ("hojas",
// "impresiones") would join the gerund's object as a compound and leave the clause without a
// verb, read as a command whose verb is the gerund.
// The verb follows the object, so the word right after the gerund, or after another gerund, is
// never it ("Reading files helps"); of two such words in a row the second is the verb, the first
// a noun of the object ("Using the file names works"). A word that ends the clause, or that a
// conjunction follows, is left alone, for a progress message is a gerund phrase without a verb
// ("Copying the configuration files", "Sharing network names or addresses"); so is a word after
// "and" or "or", which may join a second gerund or noun ("Checking the links and not statting
// files").
#include <string_view>

#include "core/text/StringUtilities.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

namespace {

// Words after which a gerund opens a clause of its own: "Note that removing ...".
bool OpensClauseAfter(std::string_view previous) {
  return EqualsNoCaseAscii(previous, "that") || EqualsNoCaseAscii(previous, "because");
}

bool IsPunctuationSymbol(std::string_view symbol) {
  return IsPhraseEndMarkSymbol(symbol) || symbol == "OPENPAREN";
}

// Where the gerund's phrase may end without a verb: punctuation, or a conjunction.
bool EndsGerundPhrase(std::string_view symbol) {
  return IsPunctuationSymbol(symbol) || symbol == "CONJ" || symbol == "OR" || symbol == "BUT";
}

}  // namespace

bool LexicalAnalysisContext::HasReadingWhere(uint16_t word,
                                             bool (*test)(std::string_view symbol)) const {
  const ChartCell& cell = Cell(0, word);
  for (uint16_t k = 0; k < cell.ItemCount; ++k) {
    if (!cell.Items[k].IsLexical()) continue;
    const char* name = SymbolNameOf(ReadingOf(cell.Items[k]));
    if (name != nullptr && test(name)) return true;
  }
  return false;
}

void LexicalAnalysisContext::DropReadingsWhere(uint16_t word,
                                               bool (*test)(std::string_view symbol)) {
  ChartCell& cell = Cell(0, word);
  for (uint16_t k = cell.ItemCount; k-- > 0;) {
    if (!cell.Items[k].IsLexical()) continue;
    const char* name = SymbolNameOf(ReadingOf(cell.Items[k]));
    if (name != nullptr && test(name)) cell.RemoveItem(k);
  }
}

void LexicalAnalysisContext::DropLexicalReadingsWhere(uint16_t word,
                                                      bool (*test)(const FinePOS_EX& reading)) {
  ChartCell& cell = Cell(0, word);
  for (uint16_t k = cell.ItemCount; k-- > 0;) {
    if (cell.Items[k].IsLexical() && test(ReadingOf(cell.Items[k]))) cell.RemoveItem(k);
  }
}

bool LexicalAnalysisContext::HasLexicalReadingWhere(uint16_t word,
                                                    bool (*test)(const FinePOS_EX& reading)) const {
  const ChartCell& cell = Cell(0, word);
  for (uint16_t k = 0; k < cell.ItemCount; ++k) {
    if (cell.Items[k].IsLexical() && test(ReadingOf(cell.Items[k]))) return true;
  }
  return false;
}

bool LexicalAnalysisContext::HasBaseVerbReading(uint16_t word) const {
  return HasLexicalReadingWhere(word, IsBaseVerbReading);
}

bool LexicalAnalysisContext::HasNounReading(uint16_t word) const {
  const ChartCell& cell = Cell(0, word);
  for (uint16_t k = 0; k < cell.ItemCount; ++k) {
    if (cell.Items[k].IsLexical() &&
        CategoryValueOf(ReadingOf(cell.Items[k])) == kNounCategoryValue)
      return true;
  }
  return false;
}

void LexicalAnalysisContext::DropNounReadingsOfVerbsAfterGerundSubjects() {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  // A present in "-s" after a word that may end the gerund's object.
  const auto isCandidate = [&](uint16_t w) {
    return words[w].text.ends_with('s') && !words[w - 1].text.ends_with("ing") &&
           HasThirdPersonPresentReading(w, false) && HasNounReading(static_cast<uint16_t>(w - 1)) &&
           w + 1 < count && !HasReadingWhere(static_cast<uint16_t>(w + 1), EndsGerundPhrase);
  };
  for (uint16_t g = 0; g + 2 < count; ++g) {
    if (g > 0 && !OpensClauseAfter(words[g - 1].text)) continue;
    if (!words[g].text.ends_with("ing") || !HasReadingWhere(g, IsLexicalVerbSymbol)) continue;
    for (uint16_t w = static_cast<uint16_t>(g + 1); w < count; ++w) {
      if (HasReadingWhere(w, EndsGerundPhrase) || ReadsOnlyAsVerb(w)) break;
      if (w < g + 2 || !isCandidate(w)) continue;
      if (w + 1 < count && isCandidate(static_cast<uint16_t>(w + 1))) continue;
      DropNounReadingsOf(w);
      break;
    }
  }
}
