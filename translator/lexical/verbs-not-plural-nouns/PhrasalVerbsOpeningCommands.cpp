// A word that opens a phrasal verb of the dictionary is that verb, not a noun, where a command
// or an infinitive begins: "Turn off rename detection, even when ..." (git-log(1)), "Sets up a
// named group" (gpg(1)), "a known hosts file to look up hostkeys" (ssh-add(1)), "(to speed up
// news servers)" (mount(8)). Read as a noun ("turno", "conjuntos", "cariz", "velocidad"), it
// left the particle a preposition or an adverb and the clause without its verb ("El turno fuera
// rebautiza detección"). First in the sentence, or after "to", a noun would need an article
// before it, so the phrasal verb is what is meant. After "be" the phrasal verb's participle is
// a passive: "the branch's tracking information will be set up based on the submodule's
// branches" (git-branch(1)), not "será conjunto arriba".
#include <string_view>

#include "core/text/StringUtilities.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

namespace {

bool IsPhrasalVerbSymbol(std::string_view symbol) { return symbol == "VT01" || symbol == "VI01"; }

bool IsParticipleCode(std::string_view form) {
  return form.size() >= 4 && (form[0] == 'C' || form[0] == '0') && form[3] == 'D';
}

}  // namespace

void LexicalAnalysisContext::DropNounReadingsOfPhrasalVerbsOpeningCommands() {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  for (uint16_t w = 0; w + 1 < count; ++w) {
    const bool opensCommand = w == 0;
    const bool infinitive = w > 0 && EqualsNoCaseAscii(words[w - 1].text, "to") &&
                            HasReadingWhere(static_cast<uint16_t>(w - 1), IsInfinitiveMarkSymbol);
    const bool passive = w > 0 && HasReadingWhere(static_cast<uint16_t>(w - 1), IsBeSymbol);
    if (!opensCommand && !infinitive && !passive) continue;
    // The phrasal verb is the dictionary's item of two words that ends at the one after it.
    ChartCell& phrasal = Cell(1, static_cast<uint16_t>(w + 1));
    // Nor is a base form after "be" that verb: "The site is back up." is no "es respaldar".
    if (passive) {
      for (uint16_t k = phrasal.ItemCount; k-- > 0;) {
        if (phrasal.Items[k].IsLexical() && IsBaseVerbReading(ReadingOf(phrasal.Items[k])))
          phrasal.RemoveItem(k);
      }
    }
    if (!HasReadingWhere(w, IsNounSymbol)) continue;
    bool verb = false;
    for (uint16_t k = 0; k < phrasal.ItemCount && !verb; ++k) {
      if (!phrasal.Items[k].IsLexical()) continue;
      const FinePOS_EX reading = ReadingOf(phrasal.Items[k]);
      const char* name = SymbolNameOf(reading);
      const FinePOSCodes codes = GrammarCodesOf(reading);
      verb = name != nullptr && IsPhrasalVerbSymbol(name) &&
             (!passive || IsParticipleCode(codes.Get(0)));
    }
    if (verb) DropNounReadingsOf(w);
  }
}
