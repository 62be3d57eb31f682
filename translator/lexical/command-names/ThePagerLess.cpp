// The pager "less" in running text, which the dictionaries know only as the comparative: where
// the comparative cannot stand, the word is the program's name, kept as written.
//
// After a preposition: the comparative always has a word to compare after it, so "less" after a
// preposition and before a verb it is the subject of, after "of" or "within" before a mark that
// ends the phrase or another preposition, before a bracket or before an adverb, is the program:
// "to make it easier to build a secure version of less." (the pager's news), "useful when used
// with less)" (a highlighter's changelog), "older versions of less are not able" (another
// changelog). After
// another preposition at the end of a sentence it stays the comparative: "settle for less.", "do
// more with less.", and so it does before "than" and "to" ("in less than a minute").
//
// As a subject: where a clause begins (the start of the sentence, a mark, a conjunction, "that",
// "which", "time" or a noun that a clause without "that" follows) and a verb follows that agrees
// with it, the comparative would be the pronoun, which takes "be" and a participle ("less will
// be needed") and little else. So "less" is the program there before a modal and any verb but
// "be", before "is" or "was" and a gerund, and before a present in "-s" that no finite verb
// follows: "but less will give an error beep" (lesskey(1)), "whenever less is run" (lesskey(1)),
// "less uses the original file". After a subordinating conjunction or "time" a passive names the
// program too: "each time less is invoked". The pronoun's own sayings keep it: a present after
// "that" or before a second comparison ("found that less works better", "less means more").
//
// As the object of "cause", "tell", "allow" or "force", before "to" and a verb other than "be":
// "To allow less to handle Ctrl+C itself" (journalctl(1)), "+G causes less to initially display
// each file" (the pager's manual). "allows less to be wasted" keeps the comparative.
#include <string_view>

#include "core/text/StringUtilities.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

namespace {

// The auxiliaries and modals that agree with a third person singular subject and take a bare
// verb; a negated one comes as its first part ("doesn" of "doesn't").
bool TakesBareVerbAfterSubject(std::string_view word) {
  static constexpr std::string_view kModals[] = {
      "will",  "can",   "cannot", "may",   "must", "should",  "would",  "could",
      "might", "shall", "does",   "doesn", "won",  "shouldn", "wouldn", "couldn"};
  return EqualsAnyNoCaseAscii(word, kModals);
}

bool IsSingularFormOfBe(std::string_view word) {
  static constexpr std::string_view kForms[] = {"is", "was", "isn", "wasn"};
  return EqualsAnyNoCaseAscii(word, kForms);
}

// The finite forms of "be" that may follow a plural subject too.
bool IsPluralFormOfBe(std::string_view word) {
  static constexpr std::string_view kForms[] = {"are", "were", "aren", "weren"};
  return EqualsAnyNoCaseAscii(word, kForms);
}

bool IsFormOfBe(std::string_view word) {
  static constexpr std::string_view kForms[] = {"be", "been", "being"};
  return EqualsAnyNoCaseAscii(word, kForms);
}

bool IsNegation(std::string_view word) {
  static constexpr std::string_view kWords[] = {"not", "'t", "n't", "t"};
  return EqualsAnyNoCaseAscii(word, kWords);
}

// The words after which a clause begins with its subject.
bool OpensClauseWithSubject(std::string_view word) {
  static constexpr std::string_view kWords[] = {
      ",",    ";",        ":",      "and",      "but",    "then",  "that",    "which",
      "if",   "when",     "unless", "because",  "while",  "since", "whether", "until",
      "once", "although", "where",  "whenever", "before", "after", "time",    "so"};
  return EqualsAnyNoCaseAscii(word, kWords);
}

// The words of a comparison that the comparative pronoun's verb takes: "less works better",
// "less means more".
bool ComparesAgain(std::string_view word) {
  static constexpr std::string_view kWords[] = {"better", "worse", "more", "best", "than"};
  return EqualsAnyNoCaseAscii(word, kWords);
}

// The subordinating words after which a passive names the program too.
bool OpensSubordinateClause(std::string_view word) {
  static constexpr std::string_view kWords[] = {"if",       "when",  "unless", "while",
                                                "whenever", "until", "once",   "before",
                                                "after",    "time",  "since",  "because"};
  return EqualsAnyNoCaseAscii(word, kWords);
}

// The verbs whose object comes before "to" and the verb it is to do.
bool TakesObjectBeforeInfinitive(std::string_view word) {
  static constexpr std::string_view kVerbs[] = {
      "cause", "causes", "caused",  "causing",  "tell",  "tells",  "told",   "telling",
      "allow", "allows", "allowed", "allowing", "force", "forces", "forced", "forcing"};
  return EqualsAnyNoCaseAscii(word, kVerbs);
}

// The prepositions after which "less" before a mark that ends the phrase is the program.
bool EndsPhraseWithProgram(std::string_view word) {
  static constexpr std::string_view kPrepositions[] = {"of", "within"};
  return EqualsAnyNoCaseAscii(word, kPrepositions);
}

bool IsAdverbSymbol(std::string_view symbol) { return symbol.starts_with("ADV"); }
bool IsOpenBracketSymbol(std::string_view symbol) { return symbol == "OPENPAREN"; }

}  // namespace

void LexicalAnalysisContext::AddPagerNameReadings(Dictionary_EX recognisedForms) {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  const auto text = [&](uint16_t w) -> std::string_view {
    return w < count ? std::string_view(words[w].text) : std::string_view();
  };
  for (uint16_t w = 0; w + 1 < count; ++w) {
    if (words[w].text != "less" || words[w].hyphenStarts != 0 || words[w].hyphenEnds != 0) {
      continue;
    }
    const uint16_t next = static_cast<uint16_t>(w + 1);
    const uint16_t after = static_cast<uint16_t>(w + 2);
    const std::string_view before = w > 0 ? text(static_cast<uint16_t>(w - 1)) : ",";
    bool program = false;
    if (w > 0 && before != "than" &&
        HasReadingWhere(static_cast<uint16_t>(w - 1), IsPrepositionSymbol)) {
      // "of less on a dumb terminal": a phrase that another preposition opens after it.
      const bool endsPhrase =
          (ReadsOnlyAs(next, IsPhraseEndMarkSymbol) &&
           (EndsPhraseWithProgram(before) || text(next) == ")")) ||
          (EndsPhraseWithProgram(before) && ReadsOnlyAs(next, IsPrepositionSymbol) &&
           text(next) != "than" && text(next) != "to");
      program = endsPhrase || ReadsOnlyAs(next, IsOpenBracketSymbol) ||
                (before != "for" && before != "with" && ReadsOnlyAs(next, IsAdverbSymbol)) ||
                TakesBareVerbAfterSubject(text(next)) || text(next) == "has" ||
                text(next) == "hasn" || IsSingularFormOfBe(text(next)) ||
                IsPluralFormOfBe(text(next));
    }
    const bool opensClause = OpensClauseWithSubject(before) ||
                             (w > 0 && ReadsOnlyAs(static_cast<uint16_t>(w - 1), IsNounSymbol));
    if (!program && opensClause && after < count) {
      if (TakesBareVerbAfterSubject(text(next))) {
        const uint16_t verb = IsNegation(text(after)) ? static_cast<uint16_t>(after + 1) : after;
        program = verb < count && !IsFormOfBe(text(verb));
      } else if (IsSingularFormOfBe(text(next))) {
        program = HasLexicalReadingWhere(after, IsGerundReading) ||
                  (OpensSubordinateClause(before) && HasParticipleReading(after));
      } else if (HasThirdPersonPresentReading(next, false) && before != "that" &&
                 !HasFiniteVerbReading(after) && !IsPluralFormOfBe(text(after)) &&
                 text(after) != "to" && !ComparesAgain(text(after))) {
        program = true;
        DropNounReadingsOf(next);
      }
    }
    if (!program && w > 0 && TakesObjectBeforeInfinitive(before) && text(next) == "to" &&
        after < count && !IsFormOfBe(text(after))) {
      program = true;
    }
    if (!program) continue;
    DropReadingsWhere(w, IsAnySymbolButNoun);
    AddCommandNameReading(w, recognisedForms);
  }
}
