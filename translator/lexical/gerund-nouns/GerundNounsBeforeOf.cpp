// A word in "-ing" right before "of" that the dictionary also gives as a noun is that noun, the
// name of an activity whose "of" phrase says what it is done to: "speed up processing of TERM
// entries" (a core tool set's changelog), "Improve processing of disappearing conffiles" (a
// package manager's changelog), "Fixed printing of error messages" (a compiler cache's
// changelog): "el procesamiento de", "la impresión de". A gerund takes its object without
// "of", so read as one it said "procesar de". Verbs whose own complement is "of" keep their
// gerund: "consisting of", "thinking of"; so does a word whose noun the dictionary leaves in
// English ("Licensing of Downstream Recipients").
#include <array>
#include <string_view>

#include "core/text/StringUtilities.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

namespace {

bool TakesOfComplement(std::string_view word) {
  static constexpr std::array<std::string_view, 8> kGerunds = {
      "consisting", "thinking", "speaking", "hearing",
      "disposing", "approving", "dreaming", "complaining"};
  return EqualsAnyNoCaseAscii(word, kGerunds);
}

}  // namespace

void LexicalAnalysisContext::DropGerundReadingsOfNounsBeforeOf() {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  for (uint16_t w = 0; w + 1 < count; ++w) {
    if (!words[w].text.ends_with("ing") || !EqualsNoCaseAscii(words[w + 1].text, "of")) continue;
    if (TakesOfComplement(words[w].text)) continue;
    if (!HasLexicalReadingWhere(w, IsGerundReading) || !HasNounReading(w)) continue;
    if (!HasOwnTranslation(w, IsNounSymbol)) continue;
    DropLexicalReadingsWhere(w, IsGerundReading);
  }
}
