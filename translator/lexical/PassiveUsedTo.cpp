// "be used to" before a verb is the passive of "use" and an infinitive of purpose: "This option
// is used to change the output" (man(1)), "update is used to resynchronize the package index
// files" (apt-get(8)), "may be used to endorse or promote products" (BSD licence): "se usa para
// cambiar". The imported lexicon reads "is used to" as one verb, the habit of "soler", which
// leaves the infinitive a noun ("solió paquetes de complexión"). Those readings go where a verb
// follows; before a noun phrase or a gerund ("is used to the noise", "is used to working") they
// stay.
#include <string_view>

#include "core/text/StringUtilities.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/sentence/SentenceState.h"

namespace {

bool IsFormOfBe(std::string_view word) {
  static constexpr std::string_view kFormsOfBe[] = {"be",  "is",   "are",  "am",
                                                    "was", "were", "been", "being"};
  return EqualsAnyNoCaseAscii(word, kFormsOfBe);
}

bool BeginsNounPhrase(std::string_view symbol) {
  return symbol == "ART" || symbol == "DET" || symbol == "PRN" || symbol == "NUMBER";
}

}  // namespace

void LexicalAnalysisContext::DropHabitualReadingsOfPassiveUsedTo() {
  const std::vector<SentenceWord>& words = State->words;
  for (uint16_t to = 2; to + 1 < WordCount(); ++to) {
    if (!EqualsNoCaseAscii(words[to].text, "to") || !EqualsNoCaseAscii(words[to - 1].text, "used"))
      continue;
    if (!IsFormOfBe(words[to - 2].text)) continue;
    const uint16_t next = static_cast<uint16_t>(to + 1);
    if (words[next].text.ends_with("ing") || HasReadingWhere(next, BeginsNounPhrase)) continue;
    ChartCell& cell = Cell(2, to);
    for (uint16_t k = cell.ItemCount; k-- > 0;) {
      if (cell.Items[k].IsLexical()) cell.RemoveItem(k);
    }
  }
}
