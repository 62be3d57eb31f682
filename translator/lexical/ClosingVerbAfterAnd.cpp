// A word in "-s" after "and" that ends its clause, in a clause whose verb is a third person
// singular present, is a second verb of that subject, not a plural noun joined to the object:
// "prints the appres command version and exits" (appres(1)), "simply creates the directory and
// exits" (funzip(1)), "typically prints an exception trace and exits" (jdb(1)). Nothing follows,
// so no object or complement asks for a noun. Its noun readings ("salidas", "regresos") would
// join the object and outscore the verb.
// A verb that takes an object stays a noun after a plural noun, which it would join in a list
// ("It copies the files and links"); one that takes none ("exits", "returns") does not.
#include <string_view>

#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

bool LexicalAnalysisContext::HasThirdPersonPresentReading(uint16_t word, bool intransitive) const {
  const ChartCell& cell = Cell(0, word);
  for (uint16_t k = 0; k < cell.ItemCount; ++k) {
    if (!cell.Items[k].IsLexical()) continue;
    const FinePOS_EX reading = ReadingOf(cell.Items[k]);
    const char* name = SymbolNameOf(reading);
    if (name == nullptr || !IsLexicalVerbSymbol(name)) continue;
    if (intransitive && !std::string_view(name).starts_with("VI")) continue;
    if (FormCodeOf(reading) == 'S') return true;
  }
  return false;
}

bool LexicalAnalysisContext::HasPluralNounReading(uint16_t word) const {
  const ChartCell& cell = Cell(0, word);
  for (uint16_t k = 0; k < cell.ItemCount; ++k) {
    if (!cell.Items[k].IsLexical()) continue;
    const FinePOS_EX reading = ReadingOf(cell.Items[k]);
    if (CategoryValueOf(reading) != kNounCategoryValue) continue;
    if (FormCodeOf(reading) == 'P') return true;
  }
  return false;
}

bool LexicalAnalysisContext::OnlyClauseEndsFrom(uint16_t word) const {
  for (uint16_t w = word; w < WordCount(); ++w) {
    const ChartCell& cell = Cell(0, w);
    bool end = cell.ItemCount > 0;
    for (uint16_t k = 0; k < cell.ItemCount && end; ++k) {
      if (!cell.Items[k].IsLexical()) continue;
      const char* name = SymbolNameOf(ReadingOf(cell.Items[k]));
      end = name != nullptr && IsSentenceEndSymbol(name);
    }
    if (!end) return false;
  }
  return true;
}

void LexicalAnalysisContext::DropNounReadingsOfClosingVerbs() {
  const std::vector<SentenceWord>& words = State->words;
  for (uint16_t w = 2; w < WordCount(); ++w) {
    if (words[w - 1].text != "and") continue;
    if (!OnlyClauseEndsFrom(static_cast<uint16_t>(w + 1))) continue;
    if (!HasThirdPersonPresentReading(w, false)) continue;
    if (HasPluralNounReading(static_cast<uint16_t>(w - 2)) &&
        !HasThirdPersonPresentReading(w, true))
      continue;
    // The clause's own verb: a third person singular present before "and", after a word.
    bool firstVerb = false;
    for (uint16_t v = 1; v + 1 < w && !firstVerb; ++v)
      firstVerb = HasThirdPersonPresentReading(v, false);
    if (!firstVerb) continue;
    DropNounReadingsOf(w);
  }
}
