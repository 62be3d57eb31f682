// A hyphen between two words with no blank on either side joins a compound ("command-line",
// "desktop-entry", "read-only"); it is no option's prefix. Where every part of the compound has a
// translation of its own, the hyphen loses the lexical mark that the option rules ask of their
// hyphen, and the compound rules may join the parts ("línea de órdenes"). Where a part has none
// ("apt-utils", "ns32k-opcode", "Unix-domain"), the hyphen is left out of the chart: the compound
// stays one name as written instead of being torn apart around "-utils" as if it were an option.
// A hyphen that starts an option ("-mintel-syntax") stands before the compound and keeps its
// reading.
#include <string_view>
#include <vector>

#include "core/text/StringUtilities.h"
#include "dictionary/rulesets/AffixEntryAcceptorRep.h"
#include "dictionary/unknown/SurfaceFormTranslation.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

namespace {

bool IsHyphenText(const std::string& text) { return text == "-"; }

}  // namespace

bool LexicalAnalysisContext::HasOwnTranslation(uint16_t word,
                                               bool (*test)(std::string_view symbol)) {
  const ChartCell& cell = Cell(0, word);
  for (uint16_t k = 0; k < cell.ItemCount; ++k) {
    const ChartItem& item = cell.Items[k];
    if (!item.IsLexical()) continue;
    const char* name = SymbolNameOf(ReadingOf(item));
    if (test != nullptr && (name == nullptr || !test(name))) continue;
    // A name that Spanish writes as English does ("Unix") is no translation either; an
    // adjective so written ("trivial", "fatal", "regular") is one.
    const bool adjective = name != nullptr && std::string_view(name) == "ADJ";
    for (const Paraphrase_EX& translation : TranslationsOf(ReadingOf(item))) {
      const std::string text = GetFinePOSTranslation(translation);
      if (!text.empty() && !std::string_view(text).starts_with(kUseSurfaceFormTranslation) &&
          (adjective || !EqualsNoCaseAscii(text, State->words[word].text))) {
        return true;
      }
    }
  }
  return false;
}

void LexicalAnalysisContext::UnmarkCompoundHyphens() {
  const std::vector<SentenceWord>& words = State->words;
  for (uint16_t start = 0; start < WordCount(); ++start) {
    if (words[start].hyphenStarts == 0) continue;
    uint16_t end = start;
    while (end + 1 < WordCount() && words[end].hyphenEnds == 0) ++end;
    if (words[end].hyphenEnds == 0) return;
    bool translated = true;
    for (uint16_t w = start; w <= end; ++w) {
      if (!IsHyphenText(words[w].text) && !HasOwnTranslation(w)) translated = false;
    }
    for (uint16_t w = start + 1; w < end; ++w) {
      if (!IsHyphenText(words[w].text)) continue;
      ChartCell& cell = Cell(0, w);
      for (uint16_t k = 0; k < cell.ItemCount; ++k) {
        ChartItem& item = cell.Items[k];
        if (!item.IsLexical()) continue;
        const char* name = SymbolNameOf(ReadingOf(item));
        if (name == nullptr || std::string_view(name) != "HYPHEN") continue;
        if (translated) {
          item.flags &= ~kItemRuleMatchFlag;
        } else {
          item.flags |= kItemExcludedFlag;
        }
      }
    }
    start = end;
  }
}
