// A command named by its verb after the name of the system it belongs to: "GNU find searches the
// directory tree" (find(1)), "To gain speed, GNU find avoids statting files whenever possible"
// (findutils README), "GNU make will use the configure.sh" (e2fsprogs NEWS), "other make
// programs than GNU make is untested" (nettle NEWS). A system's name never stands before a bare
// verb of its own, so a lower-case word right after it that the dictionaries read only as a
// verb, in its bare form, is that system's command, kept as written, whatever follows it. Words
// that are nouns too are left alone: "the GNU format", "the BSD license".
#include <string_view>

#include "core/text/StringUtilities.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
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

}  // namespace

void LexicalAnalysisContext::AddCommandNameReadingsAfterSystemNames(Dictionary_EX recognisedForms) {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  for (uint16_t w = 1; w < count; ++w) {
    if (!NamesCommandSystem(words[w - 1].text) || words[w - 1].hyphenStarts != 0 ||
        !BeginsWithAsciiLowerCase(words[w].text) || words[w].hyphenStarts != 0 ||
        words[w].hyphenEnds != 0 || !ReadsOnlyAsVerb(w) || !HasBaseVerbReading(w)) {
      continue;
    }
    DropReadingsWhere(w, IsAnySymbolButNoun);
    AddCommandNameReading(w, recognisedForms);
  }
}
