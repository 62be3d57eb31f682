// "have", "has" and "had" make the perfect with a past participle, never with the bare verb. A
// word right after them that reads as a noun and as a verb only in its base form is the noun,
// their object: "The dependency strings may have build profiles" (apt-get(8)), "If your
// nameserver has support for the SSHFP RR" (an SSH client's notes), "machines I don't have access
// to" (gzip README), "if you have control over your ..." (a PNG library's manual). The verb reading
// made a perfect of them ("pueden haber construido perfiles", "ha apoyado para").
// Verbs whose participle is spelt as the base ("set", "put", "run") keep their readings.
#include <string_view>

#include "core/text/StringUtilities.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

namespace {

bool IsFormOfHave(std::string_view word) {
  static constexpr std::string_view kForms[] = {"have", "has", "had"};
  return EqualsAnyNoCaseAscii(word, kForms);
}

}  // namespace

void LexicalAnalysisContext::DropBaseVerbReadingsAfterHave() {
  const std::vector<SentenceWord>& words = State->words;
  for (uint16_t w = 1; w < WordCount(); ++w) {
    if (!IsFormOfHave(words[w - 1].text)) continue;
    if (!HasNounReading(w) || !HasBaseVerbReading(w) || HasParticipleReading(w)) continue;
    DropLexicalReadingsWhere(w, IsBaseVerbReading);
  }
}
