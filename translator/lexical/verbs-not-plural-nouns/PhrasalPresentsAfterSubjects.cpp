// A word in "-s" that opens a verb of two words of the dictionary in the third person singular
// ("looks like", "walks backwards"), right after a noun, a name or a pronoun, is that verb of the
// subject before it: "An entry in --numstat output looks like this:" (git-diff(1)), "The
// ancestry graph looks like this:" (git-stash(1)), "rev-list walks backwards through history"
// (git-log(1)). Read as a plural noun ("carices", "paseos"), the word ended the subject as one
// more noun of its compound and left the particle a preposition or an adverb, and the clause
// without its verb ("Los carices de salida como esto:").
// A verb after the two words leaves them to the parse: "split points to add" is a noun and an
// infinitive of purpose. So does a preposition, "and" or "or" before the noun group that ends in
// the word: there the word is its noun, and the particle opens a phrase of its own ("the contents
// of the commit logs in a given format", "sanity and consistency checks for package-name").
#include <string_view>

#include "core/text/StringUtilities.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

namespace {

bool EndsSubjectSymbol(std::string_view symbol) {
  return IsNounSymbol(symbol) || symbol == "PRN" || symbol == "RelPron" || symbol == "IDENTIFIER" ||
         symbol == "ALLCAPWORD";
}

bool IsPhrasalVerbSymbol(std::string_view symbol) { return symbol == "VT01" || symbol == "VI01"; }

bool JoinsNouns(std::string_view word) {
  return EqualsNoCaseAscii(word, "and") || EqualsNoCaseAscii(word, "or");
}

bool IsNounGroupSymbol(std::string_view symbol) {
  return IsNounOrAdjectiveSymbol(symbol) || IsDeterminerSymbol(symbol) || symbol == "IDENTIFIER" ||
         symbol == "ALLCAPWORD";
}

}  // namespace

void LexicalAnalysisContext::DropNounReadingsOfPhrasalPresentsAfterSubjects() {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  for (uint16_t w = 1; w + 1 < count; ++w) {
    if (!words[w].text.ends_with('s') || !HasNounReading(w)) continue;
    if (!HasReadingWhere(static_cast<uint16_t>(w - 1), EndsSubjectSymbol)) continue;
    const auto particle = static_cast<uint16_t>(w + 1);
    const ChartCell& phrasal = Cell(1, particle);
    bool present = false;
    for (uint16_t k = 0; k < phrasal.ItemCount && !present; ++k) {
      if (!phrasal.Items[k].IsLexical()) continue;
      const FinePOS_EX reading = ReadingOf(phrasal.Items[k]);
      const char* name = SymbolNameOf(reading);
      present = name != nullptr && IsPhrasalVerbSymbol(name) && FormCodeOf(reading) == 'S';
    }
    if (!present) continue;
    // Inside a phrase of a preposition the word ends its noun and the particle opens a phrase of
    // its own: "the contents of the commit logs in a given format".
    uint16_t first = w;
    for (int taken = 0; first > 0 && taken < 4; ++taken) {
      if (!HasReadingWhere(static_cast<uint16_t>(first - 1), IsNounGroupSymbol)) break;
      --first;
    }
    if (first > 0 && (ReadsOnlyAs(static_cast<uint16_t>(first - 1), IsPrepositionSymbol) ||
                      JoinsNouns(words[first - 1].text))) {
      continue;
    }
    const auto after = static_cast<uint16_t>(particle + 1);
    if (after < count &&
        (HasFiniteVerbReading(after) || HasReadingWhere(after, IsLexicalVerbSymbol)) &&
        !HasReadingWhere(after, IsDeterminerSymbol)) {
      continue;
    }
    DropNounReadingsOf(w);
  }
}
