// "to" before a past participle is a preposition, not the mark of an infinitive: "applies to
// compressed files", "links to shared libraries", "is limited to signed packages".
// An infinitive takes the base form, so no participle can follow the mark; the participle reads
// as the adjective of the noun after it ("a archivos comprimidos"). A word with a
// base reading ("to set", "to shed"), one that an adverb or "not" may open, a gerund ("to
// using"), a word that is also a noun and a participle that no noun or adjective follows
// ("right to left") are left to the parse.
#include <string_view>

#include "core/symbols/GrammarSymbolNames.h"
#include "core/text/StringUtilities.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

namespace {

// Symbols of readings that an infinitive may begin with, other than the lexical verbs.
bool MayOpenInfinitive(std::string_view symbol) {
  return symbol == "BE" || symbol == "HAVE" || symbol.starts_with("AUX") || symbol == "NEG" ||
         symbol.starts_with("ADV") || symbol == "very" || symbol == "ONLY";
}

}  // namespace

bool LexicalAnalysisContext::ReadsOnlyAsParticipleOrAdjective(uint16_t word) const {
  const ChartCell& cell = Cell(0, word);
  bool verb = false;
  for (uint16_t k = 0; k < cell.ItemCount; ++k) {
    if (!cell.Items[k].IsLexical()) continue;
    const FinePOS_EX reading = ReadingOf(cell.Items[k]);
    const char* name = SymbolNameOf(reading);
    if (name == nullptr || MayOpenInfinitive(name) ||
        CategoryValueOf(reading) == kNounCategoryValue)
      return false;
    if (!IsLexicalVerbSymbol(name)) continue;
    // A past that is also the participle ("C" ... "D") or a participle alone ("0" ... "D").
    const FinePOSCodes codes = GrammarCodesOf(reading);
    const std::string_view form = codes.Get(0);
    if (form.size() < 4 || (form[0] != 'C' && form[0] != '0') || form[3] != 'D') return false;
    verb = true;
  }
  return verb;
}

void LexicalAnalysisContext::DropInfinitiveReadingsOfToBeforeParticiples() {
  const std::vector<SentenceWord>& words = State->words;
  for (uint16_t to = 0; to + 1 < WordCount(); ++to) {
    if (!EqualsNoCaseAscii(words[to].text, "to")) continue;
    // The participle describes the noun after it; one that ends its phrase ("right to left")
    // is no such adjective.
    if (to + 2 >= WordCount() ||
        !HasReadingWhere(static_cast<uint16_t>(to + 2), IsNounOrAdjectiveSymbol))
      continue;
    if (!ReadsOnlyAsParticipleOrAdjective(static_cast<uint16_t>(to + 1))) continue;
    if (!HasReadingWhere(to, IsPrepositionSymbol)) continue;
    DropReadingsWhere(to, IsInfinitiveMarkSymbol);
  }
}
