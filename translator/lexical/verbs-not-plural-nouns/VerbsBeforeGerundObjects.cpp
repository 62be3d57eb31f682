// A verb that takes a gerund for its object, in the third person singular present and right
// before a gerund, is the clause's verb, not a plural noun: "a utility that permits configuring
// the central authentication policy" (pam-auth-update(8)), "This option stops expanding
// @-argfiles" (a binary tool's manual), "the manager starts loading unit files" (an init system's
// manual), "a license document ... but permits relicensing" (GPL-3). Read as the noun
// ("permisos", "apoyos", "comienzos"), the word joined the noun before it as a compound subject
// and left the gerund as a reduced relative of it ("los permisos que configuran").
// Only verbs whose object may be a gerund are named: after another noun ("file names containing
// ...") the gerund says what the noun does. A word right after an article or a determiner is the
// noun ("the stops"), and so is one that no gerund follows.
#include <array>
#include <string_view>

#include "core/text/StringUtilities.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

namespace {

bool TakesGerundObject(std::string_view word) {
  static constexpr std::array<std::string_view, 10> kVerbs = {
      "permits", "supports", "stops",   "starts", "means",
      "needs",   "risks",    "resumes", "favors", "favours"};
  return EqualsAnyNoCaseAscii(word, kVerbs);
}

}  // namespace

void LexicalAnalysisContext::DropNounReadingsOfVerbsBeforeGerundObjects() {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  for (uint16_t w = 1; w + 1 < count; ++w) {
    if (!TakesGerundObject(words[w].text)) continue;
    const uint16_t gerund = static_cast<uint16_t>(w + 1);
    if (!words[gerund].text.ends_with("ing") || !HasReadingWhere(gerund, IsLexicalVerbSymbol))
      continue;
    if (ReadsOnlyAs(static_cast<uint16_t>(w - 1), IsDeterminerSymbol)) continue;
    if (!HasNounReading(w) || !HasThirdPersonPresentReading(w, false)) continue;
    DropNounReadingsOf(w);
  }
}
