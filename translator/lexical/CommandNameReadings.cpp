// Commands named by their verb in running text, which the dictionaries know only as verbs: the
// name is kept as written, a noun phrase (an identifier).
//
// As the subject: a sentence that opens with a lower-case word which the dictionaries know only
// as a verb or an adjective, followed by a verb in the third person singular: "clean clears out
// the local repository" (apt-get(8)), "install is followed by one or more packages" (apt-get(8)),
// "zsoelim is always run as the very first preprocessor" (man(1)), "apt is the main command-line
// package manager" (apt README). Prose capitalises its first word, and a command ("clean the
// files") takes no finite verb after its verb. The verb after it must not be a noun too ("remove
// files ..." is a help line's command), and a word the dictionaries know as a noun ("check is a
// diagnostic tool") is left to its noun reading. A clause that a subordinating conjunction opens
// begins there as a sentence does: "if configure doesn't find a C99 compiler" (coreutils
// README), "unless configure was run with --disable-nls" (a changelog), "when make was invoked"
// (another), and no command follows "if" without its subject. So does a clause inside a
// sentence, after a comma, "then", "that", "than" or "instead" (see PrecedesSubjectInsideSentence).
// After a conjunction, "how", "time" and "way", nothing but a subject can follow, so there the
// verb after the name may also read as a plural noun: "If find encounters an error" (find(1)),
// "each time find encounters a" (findutils NEWS), "controls how grep handles device files" (grep
// NEWS), "This changes the way grep works by default" (grep changelog).
//
// After a preposition: English puts a gerund after a preposition, never the bare verb, so a
// lower-case word that reads only as a verb, and as its bare form, names a command there: "when
// used in conjunction with install" (apt-get(8)), "use purge instead of remove" (apt-get(8)),
// "like rm, but ..." (a manual's see-also note), "an alias for install --reinstall" (apt-get(8)).
// "to", "except", "than" and "but" are left out: a bare verb after them is a verb.
//
// Before the possessive: a verb takes no "'s", so a lower-case word that reads only as a verb,
// before "'s" and a noun, names a command: "it adds considerably to find's size" (findutils
// README), "configure's output" (a build manual), "tar's own format" (a changelog). "let's" is
// "let us" and stays a verb.
#include <string_view>

#include "core/text/StringUtilities.h"
#include "core/text/WideNarrow.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/lexical/command-names/ThirdPersonAuxiliaries.h"
#include "translator/sentence/SentenceState.h"

namespace {

// The word lists below are constant arrays: a braced list in the loop measured its words anew at
// every call, for every word of every sentence.

bool IsThirdPersonAuxiliary(std::string_view word) {
  for (const std::string_view auxiliary : kThirdPersonAuxiliaries) {
    if (word == auxiliary) return true;
  }
  return false;
}

// The conjunctions that open a clause with its subject.
bool OpensClauseWithSubject(std::string_view word) {
  static constexpr std::string_view kConjunctions[] = {
      "if",    "when", "unless",   "because", "while", "since",   "whether",
      "until", "once", "although", "where",   "why",   "whenever"};
  return EqualsAnyNoCaseAscii(word, kConjunctions);
}

// The words after which a clause goes on with its subject and never with a bare verb: "how" and
// the nouns of time and manner that a clause follows without "that" ("at the time find starts",
// find(1); "the way find determines the end", find(1)).
bool TakesClauseWithSubjectOnly(std::string_view word) {
  static constexpr std::string_view kWords[] = {"how", "time", "way"};
  return EqualsAnyNoCaseAscii(word, kWords);
}

// The words after which a clause goes on with its subject inside a sentence: a comma after an
// opening phrase ("Normally, find will emit an error message", find(1)), "then" ("then
// configure would not fail", a changelog), "that" of a content or relative clause ("the mode
// information that find is trying to ...", findutils ChangeLog), "than" ("trickier stuff than
// curl would normally do", curl(1)) and "instead" ("Instead curl will re-use the same IP
// address", curl(1)), where the word reads as a bare verb: a participle there opens a phrase
// (", followed redirects or similar"). A bare verb takes no finite verb or modal right after
// it, so the word before that verb is its subject; "the files you find will be deleted" has a
// subject before the verb, and "than sort would" a noun, and both stay as they are.
bool PrecedesSubjectInsideSentence(std::string_view word) {
  static constexpr std::string_view kWords[] = {",", ";", "then", "that", "than", "instead"};
  return EqualsAnyNoCaseAscii(word, kWords);
}

bool IsVerbOrAdjectiveSymbol(std::string_view symbol) {
  return symbol.starts_with("VT") || symbol.starts_with("VI") || symbol.starts_with("ADJ");
}

// The words read as prepositions that a bare verb may follow as a verb: "to remove", "except
// omit the last digits" (date(1)), "rather than copy".
bool TakesBareVerb(std::string_view word) {
  static constexpr std::string_view kPrepositions[] = {"to", "except", "than", "but"};
  return EqualsAnyNoCaseAscii(word, kPrepositions);
}

}  // namespace

void LexicalAnalysisContext::AddCommandNameReading(uint16_t word, Dictionary_EX recognisedForms) {
  const std::string name = WideToNarrowString(State->BracedSourceText(word, word).c_str());
  AddWordReading(word, recognisedForms, name, "N_CODE_TEXT");
}

void LexicalAnalysisContext::AddCommandNameReadings(Dictionary_EX recognisedForms) {
  const std::vector<SentenceWord>& words = State->words;
  const auto addName = [&](uint16_t word) { AddCommandNameReading(word, recognisedForms); };
  const uint16_t count = WordCount();
  // The word that starts a clause, followed by a verb of the third person singular. Where only
  // a subject can stand, a bare verb is a name before a present that reads as a plural noun too,
  // unless a finite verb follows that noun: "if install scripts fail" has a compound subject.
  const auto namesSubject = [&](uint16_t w, bool subjectOnly) {
    const uint16_t next = static_cast<uint16_t>(w + 1);
    const auto endsSubject = [&] {
      return !HasNounReading(next) || (subjectOnly && ReadsOnlyAsVerb(w) && HasBaseVerbReading(w) &&
                                       !HasLexicalReadingWhere(w, IsGerundReading) &&
                                       !HasFiniteVerbReading(static_cast<uint16_t>(w + 2)));
    };
    return w + 2 < count && BeginsWithAsciiLowerCase(words[w].text) && words[w].hyphenStarts == 0 &&
           IsWordCovered(w) && !HasNounReading(w) && HasReadingWhere(w, IsVerbOrAdjectiveSymbol) &&
           (IsThirdPersonAuxiliary(words[next].text) ||
            (HasThirdPersonPresentReading(next, false) && endsSubject()));
  };
  for (uint16_t w = 0; w + 2 < count; ++w) {
    const bool subjectOnly =
        w > 0 && (OpensClauseWithSubject(words[w - 1].text) ||
                  (TakesClauseWithSubjectOnly(words[w - 1].text) && ReadsOnlyAsVerb(w)));
    const bool opensClause =
        w == 0 || subjectOnly ||
        (PrecedesSubjectInsideSentence(words[w - 1].text) && HasBaseVerbReading(w));
    if (!opensClause || !namesSubject(w, subjectOnly)) continue;
    // Where only a subject can stand, or a modal follows, the verb is certain: the name and its
    // verb keep no other readings, which "find encounters" (a verb and its object) or ", find
    // may" (a verb and the month) would otherwise win.
    if (ReadsOnlyAsVerb(w) && !HasLexicalReadingWhere(w, IsGerundReading) &&
        (subjectOnly || IsThirdPersonAuxiliary(words[w + 1].text))) {
      DropReadingsWhere(w, IsAnySymbolButNoun);
      DropNounReadingsOf(static_cast<uint16_t>(w + 1));
    }
    addName(w);
  }
  for (uint16_t w = 1; w < count; ++w) {
    if (!BeginsWithAsciiLowerCase(words[w].text) || words[w].hyphenStarts != 0 ||
        words[w].hyphenEnds != 0 || !ReadsOnlyAsVerb(w)) {
      continue;
    }
    if (TakesBareVerb(words[w - 1].text) ||
        !HasReadingWhere(static_cast<uint16_t>(w - 1), IsPrepositionSymbol)) {
      continue;
    }
    if (HasBaseVerbReading(w)) addName(w);
  }
  for (uint16_t w = 0; w + 2 < count; ++w) {
    if (words[w + 1].text == "'s" && words[w].text != "let" &&
        BeginsWithAsciiLowerCase(words[w].text) && words[w].hyphenEnds == 0 &&
        ReadsOnlyAsVerb(w) && HasNounReading(static_cast<uint16_t>(w + 2))) {
      DropReadingsWhere(w, IsAnySymbolButNoun);
      addName(w);
    }
  }
}
