// A capital letter listed with other capital letters is the letter itself, a name kept as
// written: "Units are K,M,G,T,P,E,Z,Y" (ls(1), du(1)), "and so on for M, G, T, P, E, Z, Y"
// (sort(1)), "KB 1000, K 1024, ... and so on for G, T, P, E, Z, Y" (df(1)), "option A, B or C".
// There "G" is no abbreviation of the gram ("g") and "A" no article ("un"): the letter keeps
// only the readings of its own spelling, and a letter the dictionaries know only as a word
// takes the reading of a name.
#include <string>
#include <string_view>

#include "core/model/Entry_EX.h"
#include "dictionary/model/EntryRep_EX.h"
#include "core/text/StringUtilities.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/sentence/SentenceState.h"

namespace {

bool IsCapitalLetter(std::string_view text) {
  return text.size() == 1 && text.front() >= 'A' && text.front() <= 'Z';
}

// The marks and words that join the members of a list.
bool JoinsListMembers(std::string_view text) {
  static constexpr std::string_view kJoiners[] = {",", "and", "or", "/"};
  return EqualsAnyNoCaseAscii(text, kJoiners);
}

}  // namespace

void LexicalAnalysisContext::KeepLettersInListsAsWritten(Dictionary_EX recognisedForms) {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  const auto joinedToLetter = [&](int joiner, int letter) {
    return letter >= 0 && letter < count && JoinsListMembers(words[joiner].text) &&
           IsCapitalLetter(words[letter].text);
  };
  for (uint16_t w = 0; w < count; ++w) {
    if (!IsCapitalLetter(words[w].text)) continue;
    if (!joinedToLetter(w - 1, w - 2) && !joinedToLetter(w + 1, w + 2)) continue;
    ChartCell& cell = Cell(0, w);
    bool keptOwnSpelling = false;
    for (uint16_t k = cell.ItemCount; k-- > 0;) {
      if (!cell.Items[k].IsLexical()) continue;
      if (Entry_EX(ReadingOf(cell.Items[k]).GetRep()).GetHeadword() == words[w].text) {
        keptOwnSpelling = true;
      } else {
        cell.RemoveItem(k);
      }
    }
    if (!keptOwnSpelling) AddWordReading(w, recognisedForms, words[w].text, "N_IDENTIFIER");
  }
}
