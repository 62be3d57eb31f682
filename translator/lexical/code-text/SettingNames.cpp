// A capitalised word between "the" and the noun that says it is a keyword, directive or option
// is the setting's name, kept as written, never read as the word it spells:
//   "See the Ciphers keyword in ssh_config(5) for more information." (ssh(1))
//   "when the conditions following the Match keyword are satisfied" (ssh_config(5))
//   "The usage of the Trusted option for sources.list(5) ..." (apt-secure(8))
// A name the dictionary writes with its capital ("the Unix option", a menu's "Open") keeps its
// reading. "setting" is left out: prose capitalises the words before it for other reasons.
#include <string_view>
#include <vector>

#include "core/text/StringUtilities.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/sentence/SentenceState.h"

namespace {

// A word in small letters but its capital first ("Ciphers"); names with more capitals
// ("VisualHostKey") are identifiers already.
bool IsCapitalisedWord(std::string_view text) {
  if (text.size() < 2 || text.front() < 'A' || text.front() > 'Z') return false;
  for (const char c : text.substr(1)) {
    if (c < 'a' || c > 'z') return false;
  }
  return true;
}

// The nouns that name a setting of a program's configuration.
bool NamesASetting(std::string_view text) {
  static constexpr std::string_view kNouns[] = {"keyword",    "keywords", "directive",
                                                "directives", "option",   "options"};
  return EqualsAnyNoCaseAscii(text, kNouns);
}

}  // namespace

void LexicalAnalysisContext::AddSettingNameReadings(Dictionary_EX recognisedForms) {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  for (uint16_t w = 1; w + 1 < count; ++w) {
    if (!EqualsNoCaseAscii(words[w - 1].text, "the") || !IsCapitalisedWord(words[w].text) ||
        (words[w].wordFlags & kDictionaryHasCapitalisedFlag) != 0 ||
        !NamesASetting(words[w + 1].text)) {
      continue;
    }
    Cell(0, w).FreeItems();
    AddCodeTextSpan(w, w, recognisedForms);
  }
}
