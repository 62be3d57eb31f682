// In "it is not" + adjective + a clause-opening word ("it is not clear whether this is fixable",
// "It is not clear how general this feature can be", "it is not always clear whether NaN is
// impossible"), the word after "not" is the adjective that the clause completes: "no está claro
// si". Its verb reading ("clear": "aclarar") let "is not" take it as a verb phrase with the
// clause for its object ("no es aclarar si"). The word keeps only its adjective readings when
// "it" and a form of "be" open the sentence's clause, "not" and any adverbs follow, and a
// question word, "whether", "if" or "that" comes right after the word.
#include <array>
#include <string_view>

#include "core/text/StringUtilities.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

namespace {

bool IsNegationSymbol(std::string_view symbol) { return symbol == "NEG"; }

bool IsAdverbSymbol(std::string_view symbol) { return symbol.starts_with("ADV"); }

bool OpensContentClause(std::string_view word) {
  static constexpr std::array<std::string_view, 10> kOpeners = {
      "when", "whether", "if", "how", "that", "why", "what", "where", "who", "which"};
  return EqualsAnyNoCaseAscii(word, kOpeners);
}

}  // namespace

void LexicalAnalysisContext::DropVerbReadingsOfAdjectivesAfterItIsNot() {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  for (uint16_t it = 0; it + 4 < count; ++it) {
    if (words[it].text.size() != 2 || !EqualsNoCaseAscii(words[it].text, "it")) continue;
    if (!HasReadingWhere(static_cast<uint16_t>(it + 1), IsBeSymbol)) continue;
    if (!ReadsOnlyAs(static_cast<uint16_t>(it + 2), IsNegationSymbol)) continue;
    uint16_t adjective = static_cast<uint16_t>(it + 3);
    while (adjective + 1 < count && ReadsOnlyAs(adjective, IsAdverbSymbol)) ++adjective;
    if (adjective + 1 >= count || !OpensContentClause(words[adjective + 1].text)) continue;
    if (!HasReadingWhere(adjective, IsAdjectiveSymbol)) continue;
    DropReadingsWhere(adjective, IsLexicalVerbSymbol);
  }
}
