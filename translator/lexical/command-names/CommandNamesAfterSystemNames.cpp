// A command named by its verb after the name of the system it belongs to: "GNU find searches the
// directory tree" (find(1)), "To gain speed, GNU find avoids statting files whenever possible"
// (findutils README), "GNU make will use the configure.sh" (e2fsprogs NEWS), "other make
// programs than GNU make is untested" (nettle NEWS). A system's name never stands before a bare
// verb of its own, so a lower-case word right after it that the dictionaries read only as a
// verb, in its bare form, is that system's command, kept as written, whatever follows it. Words
// that are nouns too are left alone: "the GNU format", "the BSD license".
//
// The standard commands named by an English noun or by a verb that is a noun too are the
// system's command there as well, for a system's name before such a noun names its tool, not a
// thing: "GNU make is now (documented to be) required." (dbus NEWS), "for compatibility with
// recent versions of GNU tar." (gzip NEWS), "Building GDB and GDBserver now requires GNU make >=
// 3.82." (gdb NEWS), "GNU tar is an archiving program" (tar(1)); but not before a noun they may
// modify ("the BSD sort order"). The system's name and its command are read as one name, kept as
// written.
#include <string_view>

#include "core/text/StringUtilities.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/sentence/SentenceState.h"

namespace {

// The systems whose commands their manuals name with the system before them.
bool NamesCommandSystem(std::string_view word) {
  static constexpr std::string_view kSystems[] = {"GNU", "BSD", "FreeBSD", "NetBSD", "OpenBSD"};
  for (const std::string_view system : kSystems) {
    if (word == system) return true;
  }
  return false;
}

// The standard commands whose names the dictionaries read as nouns ("tar", "patch") or as nouns
// too ("make", "sort", "install").
bool IsCommandNamedByNoun(std::string_view word) {
  static constexpr std::string_view kCommands[] = {
      "tar",   "make", "sort", "patch", "install", "diff",  "date", "touch", "tail",
      "head",  "split", "join", "mount", "kill",   "nice",  "cut",  "paste"};
  for (const std::string_view command : kCommands) {
    if (word == command) return true;
  }
  return false;
}

}  // namespace

void LexicalAnalysisContext::AddCommandNameReadingsAfterSystemNames(Dictionary_EX recognisedForms) {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  for (uint16_t w = 1; w < count; ++w) {
    if (!NamesCommandSystem(words[w - 1].text) || words[w - 1].hyphenStarts != 0 ||
        !BeginsWithAsciiLowerCase(words[w].text) || words[w].hyphenStarts != 0 ||
        words[w].hyphenEnds != 0) {
      continue;
    }
    // Before a noun that is no finite verb a noun may be the modifier of that noun ("the BSD
    // sort order"), and stays as it is.
    const uint16_t next = static_cast<uint16_t>(w + 1);
    const bool namedByNoun =
        IsCommandNamedByNoun(words[w].text) &&
        (next >= count || !HasNounReading(next) || HasFiniteVerbReading(next) ||
         HasThirdPersonPresentReading(next, false));
    if (!namedByNoun && (!ReadsOnlyAsVerb(w) || !HasBaseVerbReading(w))) continue;
    // One name, so that a sentence can open with it as its subject.
    AddCodeTextSpan(static_cast<uint16_t>(w - 1), w, recognisedForms);
  }
}
