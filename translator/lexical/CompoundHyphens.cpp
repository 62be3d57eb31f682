// A hyphen between two words with no blank on either side joins a compound ("command-line",
// "desktop-entry", "read-only"); it is no option's prefix, so its reading loses the lexical mark
// that the option rules ask of their hyphen. Otherwise "-line" is read as an option and the
// compound is torn apart around it. A hyphen that starts an option ("-mintel-syntax") stands
// before the compound, not inside it, and keeps its mark.
#include <string_view>

#include "core/symbols/GrammarSymbolNames.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

void LexicalAnalysisContext::UnmarkCompoundHyphens() {
  const std::vector<SentenceWord>& words = State->words;
  bool inside = false;
  for (uint16_t w = 0; w < WordCount(); ++w) {
    if (words[w].hyphenStarts != 0) inside = true;
    if (words[w].hyphenEnds != 0) inside = false;
    if (!inside || words[w].hyphenStarts != 0 || words[w].text != "-") continue;
    ChartCell& cell = Cell(0, w);
    for (uint16_t k = 0; k < cell.ItemCount; ++k) {
      ChartItem& item = cell.Items[k];
      if (!item.IsLexical()) continue;
      const char* name = GrammarSymbolName(CategoryValueOf(ReadingOf(item)));
      if (name != nullptr && std::string_view(name) == "HYPHEN") item.flags &= ~kItemRuleMatchFlag;
    }
  }
}
