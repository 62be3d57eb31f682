// "last" is the verb "durar" only where a verb's base form stands: after an auxiliary or a modal
// ("the lock will last until done", "it did not last") and after the "to" of an infinitive that a
// verb or an adjective governs ("meant to last a year", "expected to last several months").
// Everywhere else it is the adjective or the noun ("the last line", "from first to last", "a
// tweak to last change"), by far the commoner; with the verb reading left open there, "to last"
// turned into an infinitive of purpose ("para durar").
#include <string_view>

#include "core/symbols/GrammarSymbolNames.h"
#include "core/text/StringUtilities.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

namespace {

bool IsAuxiliaryOrModalSymbol(std::string_view symbol) { return symbol.starts_with("AUX"); }


bool GovernsInfinitive(std::string_view symbol) {
  return IsLexicalVerbSymbol(symbol) || symbol.starts_with("ADJ");
}

}  // namespace

bool LexicalAnalysisContext::StandsWhereBaseVerbStands(uint16_t word) const {
  const std::vector<SentenceWord>& words = State->words;
  uint16_t before = word;
  if (before > 0 && EqualsNoCaseAscii(words[before - 1].text, "not")) --before;
  if (before == 0) return false;
  const uint16_t previous = static_cast<uint16_t>(before - 1);
  if (HasReadingWhere(previous, IsAuxiliaryOrModalSymbol)) return true;
  return EqualsNoCaseAscii(words[previous].text, "to") && previous > 0 &&
         HasReadingWhere(previous, IsInfinitiveMarkSymbol) &&
         HasReadingWhere(static_cast<uint16_t>(previous - 1), GovernsInfinitive);
}

void LexicalAnalysisContext::DropVerbReadingsOfLastOutsideVerbGroups() {
  const std::vector<SentenceWord>& words = State->words;
  for (uint16_t word = 0; word < WordCount(); ++word) {
    if (!EqualsNoCaseAscii(words[word].text, "last")) continue;
    if (StandsWhereBaseVerbStands(word)) continue;
    DropReadingsWhere(word, IsLexicalVerbSymbol);
  }
}
