// A letter listed with other letters is the letter itself, a name kept as written: "Units are
// K,M,G,T,P,E,Z,Y" (ls(1), du(1)), "and so on for M, G, T, P, E, Z, Y" (sort(1)), "KB 1000, K
// 1024, ... and so on for G, T, P, E, Z, Y" (df(1)), "option A, B or C", the section flags "a,
// s, w, x" of an assembler's message. There "G" is no abbreviation of the gram ("g"), "A" and
// "a" no article ("un"), "I" no pronoun: the letter keeps only its noun readings of its own
// spelling, and a letter that has none takes the reading of a name. A small letter counts only
// before a comma and another letter: "y or a number" keeps its article.
#include <string>
#include <string_view>

#include "core/model/Entry_EX.h"
#include "core/text/StringUtilities.h"
#include "dictionary/model/EntryRep_EX.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

namespace {

bool IsCapitalLetter(std::string_view text) {
  return text.size() == 1 && text.front() >= 'A' && text.front() <= 'Z';
}

bool IsLetter(std::string_view text) {
  return IsCapitalLetter(text) || (text.size() == 1 && text.front() >= 'a' && text.front() <= 'z');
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
           IsLetter(words[letter].text);
  };
  for (uint16_t w = 0; w < count; ++w) {
    if (IsCapitalLetter(words[w].text)) {
      if (!joinedToLetter(w - 1, w - 2) && !joinedToLetter(w + 1, w + 2)) continue;
    } else if (!IsLetter(words[w].text) || w + 2 >= count || words[w + 1].text != "," ||
               !IsLetter(words[w + 2].text)) {
      continue;
    }
    ChartCell& cell = Cell(0, w);
    bool keptOwnSpelling = false;
    for (uint16_t k = cell.ItemCount; k-- > 0;) {
      if (!cell.Items[k].IsLexical()) continue;
      const FinePOS_EX reading = ReadingOf(cell.Items[k]);
      const char* symbol = SymbolNameOf(reading);
      if (symbol != nullptr && IsNounSymbol(symbol) &&
          Entry_EX(reading.GetRep()).GetHeadword() == words[w].text) {
        keptOwnSpelling = true;
      } else {
        cell.RemoveItem(k);
      }
    }
    if (!keptOwnSpelling) AddWordReading(w, recognisedForms, words[w].text, "N_IDENTIFIER");
  }
}
