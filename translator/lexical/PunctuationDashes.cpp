// A dash is an option's prefix only where it is written as one: touching the word after it and
// not the word before ("--verbose", "pass --help"). A dash with a blank after it ("report it --
// it won't bother me", "-- usually.") or between two words ("libraries--typically--of") is
// punctuation: its reading loses the lexical mark that the option rules ask of their dash, and
// the word after it keeps its own reading and translation.
#include <cctype>
#include <string_view>

#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/preparation/SpecialWords.h"
#include "translator/sentence/SentenceState.h"

namespace {

// A word of the text, not a marker standing for a quote, a line break or the like.
bool EndsInLetterOrDigit(std::string_view text) {
  if (text.starts_with(SpecialWord::kPrefix) || text.starts_with("zxq")) return false;
  return !text.empty() && std::isalnum(static_cast<unsigned char>(text.back())) != 0;
}

}  // namespace

void LexicalAnalysisContext::UnmarkPunctuationDashes() {
  const std::vector<SentenceWord>& words = State->words;
  for (uint16_t w = 0; w < WordCount(); ++w) {
    if (words[w].text != SpecialWord::kDash) continue;
    const bool touchesNext = !words[w].followedByBlank && w + 1 < WordCount();
    const bool touchesWordBefore =
        w > 0 && !words[w - 1].followedByBlank && EndsInLetterOrDigit(words[w - 1].text);
    if (touchesNext && !touchesWordBefore) continue;
    ChartCell& cell = Cell(0, w);
    for (uint16_t k = 0; k < cell.ItemCount; ++k) {
      ChartItem& item = cell.Items[k];
      if (!item.IsLexical()) continue;
      const char* name = SymbolNameOf(ReadingOf(item));
      if (name != nullptr && std::string_view(name) == "DASH") item.flags &= ~kItemRuleMatchFlag;
    }
  }
}
