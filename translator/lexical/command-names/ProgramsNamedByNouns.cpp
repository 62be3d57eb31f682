// A program named by a common noun, in its own manual: where the noun would need its article and
// has none, the word is the program's name, kept as written. The count noun "top" (the top of
// a box) or "script" (a film's script) never stands bare as a subject or an object; the program
// does: "In this mode, top will not accept input" (top(1)), "if top was displaying command lines"
// (top(1)), "Instructs top to display individual threads" (top(1)), "script saves the dialogue in
// this file" (script(1)), "the shell forked by script will be that shell" (script(1)). So does
// "cat" (a pet): "Use cat -v as part of the command pipeline" (watch(1)), "Equivalent to cat
// /proc/swaps" (swapon(8)), "An example from stracing the command "cat /dev/null" is:"
// (strace(1)). The pager "man" is named so before a modal where a clause begins: "Normally, man
// will update entries in index databases" (man-db's README), "By default, man will be installed
// as a setuid program" (man-db's README), "If this flag is used, man will automatically create
// index databases" (man-db's README), where the sentence speaks of manuals, pages or programs;
// "man will reach Mars" keeps the noun.
//
// As a subject: where a clause begins (the start of the sentence, a mark, a conjunction), in
// small letters, before a modal, "has", a singular form of "be", or a present in "-s" that no
// finite verb follows.
// As an object: after "cause", "tell", "instruct", "allow" or "force" before "to" ("cause top
// to print"), and after "start", "run", "restart", "operate", "invoke" or "use" before a
// preposition, a mark or a modal ("Starts top with", "running top may").
// After "by" before a mark, a preposition, a modal or "be" ("utilized by script:"), after "of"
// before a modal or "be" ("The inner shell of script is"), and before the possessive ("top's
// display"). Before an option or a path ("cat -v", "cat /dev/null") it is the program wherever it
// stands. "on top of", "top speed", "at top level", "the top of the screen", "the invoked
// script" and "branch to end of script" keep the noun.
#include <string_view>

#include "core/text/StringUtilities.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/lexical/command-names/ThirdPersonAuxiliaries.h"
#include "translator/sentence/SentenceState.h"

namespace {

bool IsAnySymbol(std::string_view) { return true; }

// The programs whose names are count nouns of everyday English.
bool IsProgramNamedByNoun(std::string_view word) {
  static constexpr std::string_view kPrograms[] = {"top", "script", "cat"};
  for (const std::string_view program : kPrograms) {
    if (word == program) return true;
  }
  return false;
}

// An option ("-v", "--help") or an absolute path ("/dev/null").
bool IsOptionOrPath(std::string_view word) {
  if (word.size() < 2) return false;
  if (word[0] == '/') return true;
  return word[0] == '-' && word != "--" && word.find_first_not_of('-') != std::string_view::npos;
}

// The words of a sentence about manual pages and the programs that show them.
bool IsWordOfManuals(std::string_view word) {
  static constexpr std::string_view kWords[] = {
      "manual",   "manuals",   "page",   "pages",   "program",  "programs", "option",
      "options",  "flag",      "flags",  "index",   "cache",    "file",     "files",
      "database", "databases", "setuid", "install", "installed"};
  return EqualsAnyNoCaseAscii(word, kWords);
}

// The modals, and the first part of a negated one ("won" of "won't").
bool IsModal(std::string_view word) {
  static constexpr std::string_view kModals[] = {"will",   "can",     "cannot", "may",   "must",
                                                 "should", "would",   "could",  "might", "shall",
                                                 "won",    "shouldn", "wouldn", "couldn"};
  return EqualsAnyNoCaseAscii(word, kModals);
}

bool FollowsSingularSubject(std::string_view word) {
  return EqualsAnyNoCaseAscii(word, kThirdPersonAuxiliaries);
}

// The words after which a clause begins with its subject.
bool OpensClauseWithSubject(std::string_view word) {
  static constexpr std::string_view kWords[] = {
      ",",     ";",        ":",      "and",   "but",     "then",  "that", "if",
      "when",  "unless",   "while",  "since", "whether", "until", "once", "although",
      "where", "whenever", "before", "after", "because", "so"};
  return EqualsAnyNoCaseAscii(word, kWords);
}

// The verbs whose object comes before "to" and the verb it is to do.
bool TakesObjectBeforeInfinitive(std::string_view word) {
  static constexpr std::string_view kVerbs[] = {
      "cause",    "causes",   "caused",    "causing",    "tell",   "tells",  "told",
      "telling",  "instruct", "instructs", "instructed", "allow",  "allows", "allowed",
      "allowing", "force",    "forces",    "forced",     "forcing"};
  return EqualsAnyNoCaseAscii(word, kVerbs);
}

// The verbs of running a program.
bool RunsProgram(std::string_view word) {
  static constexpr std::string_view kVerbs[] = {
      "start",   "starts",   "started",   "starting", "run",      "runs",      "running",
      "restart", "restarts", "restarted", "operate",  "operates", "operating", "invoke",
      "invokes", "invoked",  "use",       "uses",     "using"};
  return EqualsAnyNoCaseAscii(word, kVerbs);
}

}  // namespace

void LexicalAnalysisContext::AddProgramNamesOfNouns(Dictionary_EX recognisedForms) {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  const auto text = [&](uint32_t w) -> std::string_view {
    return w < count ? std::string_view(words[w].text) : std::string_view();
  };
  for (uint16_t w = 0; w + 1 < count; ++w) {
    if (words[w].hyphenStarts != 0 || words[w].hyphenEnds != 0) continue;
    // "man" stands bare for mankind too ("man will reach Mars"), so the pager's name takes more:
    // an option or a path after it, or a modal where a clause begins in a sentence that speaks
    // of manuals, pages or programs.
    if (words[w].text == "man") {
      const std::string_view before = w > 0 ? text(w - 1u) : ",";
      const std::string_view next = text(w + 1u);
      bool aboutManuals = false;
      for (uint16_t v = 0; v < count && !aboutManuals; ++v) aboutManuals = IsWordOfManuals(text(v));
      if ((aboutManuals && OpensClauseWithSubject(before) && IsModal(next)) ||
          IsOptionOrPath(next)) {
        DropReadingsWhere(w, IsAnySymbol);
        AddCommandNameReading(w, recognisedForms);
      }
      continue;
    }
    if (!IsProgramNamedByNoun(words[w].text)) continue;
    const uint16_t next = static_cast<uint16_t>(w + 1);
    const uint16_t after = static_cast<uint16_t>(w + 2);
    const std::string_view before = w > 0 ? text(w - 1u) : ",";
    // What may follow a name that ends a phrase: a mark, a preposition other than "of" (which
    // the noun takes: "the top of"), a modal or "be".
    const bool endsPhrase = ReadsOnlyAs(next, IsPhraseEndMarkSymbol) ||
                            (ReadsOnlyAs(next, IsPrepositionSymbol) && text(next) != "of") ||
                            FollowsSingularSubject(text(next)) || text(next) == "--";
    // "on top" and "at top" are phrases of the noun, which the possessive may follow ("on top's
    // screen" is read as the phrase, whole).
    bool program = text(next) == "'s" && before != "on" && before != "at";
    if (!program && OpensClauseWithSubject(before)) {
      program = FollowsSingularSubject(text(next)) ||
                (HasThirdPersonPresentReading(next, false) && after < count &&
                 !HasFiniteVerbReading(after) && text(after) != "to");
    }
    if (!program && w > 0 && TakesObjectBeforeInfinitive(before)) program = text(next) == "to";
    // An option or an absolute path after it is one of its arguments: "cat -v", "top -b",
    // "cat /proc/swaps"; "--" alone is a dash.
    if (!program) program = IsOptionOrPath(text(next));
    // A verb of running right before it, with no article before the verb ("the invoked script"
    // is a participle and its noun); "by" before a mark too ("utilized by script:"), but "of"
    // only before a verb: "branch to end of script." keeps the noun.
    if (!program && w > 1 && RunsProgram(before) &&
        !HasReadingWhere(static_cast<uint16_t>(w - 2), IsDeterminerSymbol)) {
      program = endsPhrase;
    } else if (!program && w == 1 && RunsProgram(before)) {
      program = endsPhrase;
    }
    if (!program && before == "by") program = endsPhrase;
    if (!program && before == "of") program = FollowsSingularSubject(text(next));
    if (!program) continue;
    // The noun's own readings go: the name alone stands there.
    DropReadingsWhere(w, IsAnySymbol);
    AddCommandNameReading(w, recognisedForms);
  }
}
