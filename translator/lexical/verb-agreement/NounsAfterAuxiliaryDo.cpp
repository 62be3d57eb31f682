// "do", "does" and "did" are never followed by a present in "-s": as the auxiliary they take the
// bare verb, and as the lexical verb their object. So a word in "-s" right after them that is
// also a plural noun is that noun, the object or the subject of a question: "so that it can do
// tests that don't require a stat" (findutils NEWS), "if you do uploads from stdin" (curl(1)),
// "the recipe collection does lookups by recipe ID" (a web-service client's guide), "Why do
// tests complain ...?" (an FAQ of lsof). The verb reading ("puede prueba", "si cargas") took
// "do" for the auxiliary and left the object out.
#include <string_view>

#include "core/text/StringUtilities.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

namespace {

bool IsFormOfDo(std::string_view word) {
  static constexpr std::string_view kForms[] = {"do", "does", "did"};
  return EqualsAnyNoCaseAscii(word, kForms);
}

bool IsThirdPersonPresentReading(const FinePOS_EX& reading) {
  const char* name = SymbolNameOf(reading);
  return name != nullptr && IsLexicalVerbSymbol(name) && FormCodeOf(reading) == 'S';
}

}  // namespace

void LexicalAnalysisContext::DropVerbReadingsOfPluralsAfterDo() {
  const std::vector<SentenceWord>& words = State->words;
  for (uint16_t w = 1; w < WordCount(); ++w) {
    if (!IsFormOfDo(words[w - 1].text) || !words[w].text.ends_with('s')) continue;
    if (!HasPluralNounReading(w) || !HasThirdPersonPresentReading(w, false)) continue;
    DropLexicalReadingsWhere(w, IsThirdPersonPresentReading);
  }
}
