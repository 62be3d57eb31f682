// "that" before an article, another determiner or a pronoun is neither a demonstrative nor a
// pronoun, and before a noun that is only plural no demonstrative (nor a pronoun, unless that
// noun is a verb too): a demonstrative takes a singular noun and no second determiner, and the
// pronoun "that" takes no noun phrase right after it. There "that" opens a clause or a relative
// clause. "All packages assume that the users and groups listed in those" master-files ...
// (base-passwd's README), "This means that flags after command" (watch(1)), "Note that this"
// "autodetection only covers the most common mechanisms" (systemctl(1)), "to the versions that
// belong to the target release" (apt_preferences(5)). Read as a determiner or a pronoun it would
// join or stand before the next noun phrase ("asumen ese los usuarios", "significa esas
// banderas", "observa ese este autodetection"). "that other", "that same", "that many", "that
// much" and "that one" keep both.
// After a verb that takes a clause, "that" before "if", "when" or "while" opens that clause too,
// whose own clause of condition or time comes first: "Note that if you want" to build ...
// (flex's README), "Note that when retrieving a file (not a directory) because it was" ...
// (wget(1)), "Note that if the $SYSTEMD_PAGER or $PAGER variables are to be" honoured ...
// (systemctl(1)); not "observa eso si".
#include <array>
#include <string_view>

#include "core/text/StringUtilities.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

namespace {

// Words that a demonstrative "that" stands before although they read as determiners or
// pronouns.
constexpr std::array<std::string_view, 8> kWordsAfterDemonstrativeThat = {
    "other", "another", "same", "many", "much", "few", "little", "one"};

// Words that open a clause of condition, time, reason or contrast.
// "since" is left out: read as the preposition of time, the clause it opens is lost.
constexpr std::array<std::string_view, 10> kClauseOpeningConjunctions = {
    "if",     "when",     "whenever", "while", "because",
    "unless", "although", "though",   "once",  "whereas"};

bool IsClauseVerbSymbol(std::string_view symbol) { return symbol == "VT16"; }

// Prepositions that "that" and its clause follow as one conjunction: "in that", "except that".
constexpr std::array<std::string_view, 4> kPrepositionsBeforeThatClauses = {"in", "except", "but",
                                                                            "save"};

bool IsDeterminerOnlySymbol(std::string_view symbol) { return symbol == "DET"; }

bool IsDeterminerOrPronounSymbol(std::string_view symbol) {
  return symbol == "DET" || symbol == "PRN";
}

bool OpensNounPhraseOfItsOwn(std::string_view symbol) {
  return IsDeterminerSymbol(symbol) || symbol == "PRN";
}

bool IsSingularNounReading(const FinePOS_EX& reading) {
  return CategoryValueOf(reading) == kNounCategoryValue && FormCodeOf(reading) != 'P';
}

}  // namespace

void LexicalAnalysisContext::DropDeterminerReadingsOfThatBeforeClauseSubjects() {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  for (uint16_t w = 0; w + 1 < count; ++w) {
    if (!EqualsNoCaseAscii(words[w].text, "that")) continue;
    const uint16_t next = static_cast<uint16_t>(w + 1);
    if (EqualsAnyNoCaseAscii(words[next].text, kWordsAfterDemonstrativeThat)) continue;
    // After most prepositions "that" is the pronoun, and the pronoun or the article after it
    // opens the next clause: "After that it is possible to start the program locally" (ssh(1)).
    const bool afterPreposition =
        w > 0 && HasReadingWhere(w - 1, IsPrepositionSymbol) &&
        !EqualsAnyNoCaseAscii(words[w - 1].text, kPrepositionsBeforeThatClauses);
    const bool afterClauseVerb = w > 0 && HasReadingWhere(w - 1, IsClauseVerbSymbol);
    if (afterClauseVerb && EqualsAnyNoCaseAscii(words[next].text, kClauseOpeningConjunctions)) {
      DropReadingsWhere(w, IsDeterminerOrPronounSymbol);
    } else if (HasReadingWhere(next, OpensNounPhraseOfItsOwn) && !afterPreposition) {
      DropReadingsWhere(w, IsDeterminerOrPronounSymbol);
    } else if (HasPluralNounReading(next) && !HasLexicalReadingWhere(next, IsSingularNounReading)) {
      // The pronoun stays before a present in "-s" that is its verb ("if that helps").
      const bool verbToo = HasReadingWhere(next, IsLexicalVerbSymbol);
      DropReadingsWhere(w, verbToo ? IsDeterminerOnlySymbol : IsDeterminerOrPronounSymbol);
    }
  }
}
