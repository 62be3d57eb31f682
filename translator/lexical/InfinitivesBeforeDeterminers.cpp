// After "to", a word that is both an adjective and a verb is the verb when an article or a
// determiner follows it: "Usually it doesn't bother to free that memory" (a memory checker's
// manual), "To empty a table of rows" (a database's manual), "to clear the sequencer state" (a
// version control system's manual). An adjective takes no determiner after it, so the phrase
// after the word is its object; read as the adjective ("libre") it left "to" a preposition before
// a noun phrase that made no sense ("a libre los mineros"). Nouns stay: "from time to time the"
// is no infinitive.
// Some adjectives are verbs only there: the lexicon gives their verb reading the lowest score
// there is ("free": "free software", "feel free to", "free disk space" are never the
// verb), and that reading is dropped wherever the place above does not ask for the verb.
#include <cstdint>
#include <string_view>

#include "core/symbols/GrammarSymbolNames.h"
#include "core/text/StringUtilities.h"
#include "dictionary/model/EntryRep_EX.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

namespace {

// A verb reading that the lexicon scores at the floor: the verb of an adjective that is a verb
// only after "to" and before a determiner.
bool IsVerbOnlyAsInfinitiveReading(const FinePOS_EX& reading) {
  return IsBaseVerbReading(reading) &&
         reading.GetRep()->GetPValue(reading.GetIndex(), false) == INT16_MIN;
}

}  // namespace

void LexicalAnalysisContext::SettleAdjectiveReadingsOfInfinitives() {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  for (uint16_t w = 0; w < count; ++w) {
    if (!HasReadingWhere(w, IsAdjectiveSymbol)) continue;
    if (!HasBaseVerbReading(w)) continue;
    ChartCell& cell = Cell(0, w);
    const bool infinitive = w > 0 && w + 1 < count && EqualsNoCaseAscii(words[w - 1].text, "to") &&
                            HasReadingWhere(static_cast<uint16_t>(w - 1), IsInfinitiveMarkSymbol) &&
                            HasReadingWhere(static_cast<uint16_t>(w + 1), IsDeterminerSymbol);
    for (uint16_t k = cell.ItemCount; k-- > 0;) {
      if (!cell.Items[k].IsLexical()) continue;
      const FinePOS_EX reading = ReadingOf(cell.Items[k]);
      const char* name = SymbolNameOf(reading);
      if (name == nullptr) continue;
      if (infinitive ? IsAdjectiveSymbol(name) : IsVerbOnlyAsInfinitiveReading(reading))
        cell.RemoveItem(k);
    }
  }
}
