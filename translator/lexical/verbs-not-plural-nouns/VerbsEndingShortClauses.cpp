// A clause opened by a subordinating word, whose subject is a determiner and one word, ends with
// its verb when a word in "-s" follows them and the clause ends there: "Print session information
// when the program exits" (a profiler's manual), "The time command returns when the program exits,
// stops, or is terminated" (a shell's manual), "the operating system on which the executable
// runs, unless ..." (GPL-2). The word's noun readings ("salidas", "ejecuciones") made one noun
// group of the subject and left the clause without its verb.
// The clause ends at a mark that ends a clause, a comma, a closing parenthesis or a conjunction.
// Words that are prepositions too ("after", "before", "until") are left out: "immediately after
// the copyright notices, a license notice" is a phrase, its plural a noun.
#include <array>
#include <string_view>

#include "core/text/StringUtilities.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

namespace {

bool OpensSubordinateClause(std::string_view word) {
  static constexpr std::array<std::string_view, 9> kOpeners = {
      "when", "whenever", "if", "unless", "once", "while", "because", "which", "whom"};
  return EqualsAnyNoCaseAscii(word, kOpeners);
}

bool EndsShortClause(std::string_view symbol) {
  return symbol == "PRD" || symbol == "EXMRK" || symbol == "QMARK" || symbol == "EOSMARK" ||
         symbol == "SEMICOLON" || symbol == "COLON" || symbol == "CMA" || symbol == "CLOSEPAREN" ||
         symbol == "CONJ" || symbol == "OR" || symbol == "BUT";
}

}  // namespace

void LexicalAnalysisContext::DropNounReadingsOfVerbsEndingShortClauses() {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  for (uint16_t opener = 0; opener + 4 < count; ++opener) {
    if (!OpensSubordinateClause(words[opener].text)) continue;
    const uint16_t determiner = static_cast<uint16_t>(opener + 1);
    const uint16_t subject = static_cast<uint16_t>(opener + 2);
    const uint16_t verb = static_cast<uint16_t>(opener + 3);
    if (!ReadsOnlyAs(determiner, IsDeterminerSymbol)) continue;
    if (!HasReadingWhere(subject, IsNounOrAdjectiveSymbol)) continue;
    if (!words[verb].text.ends_with('s') || !HasThirdPersonPresentReading(verb, false)) continue;
    if (!HasPluralNounReading(verb)) continue;
    if (!ReadsOnlyAs(static_cast<uint16_t>(verb + 1), EndsShortClause)) continue;
    DropNounReadingsOf(verb);
  }
}
