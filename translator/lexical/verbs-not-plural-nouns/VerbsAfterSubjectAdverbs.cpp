// An adverb of frequency or manner between a noun and a word in "-s" stands before the clause's
// verb, which the word is: "Note that low-level probing also returns information about partition
// table type" (blkid(8)), "Background index also uses this many workers." (clangd(1)), "The ar
// program also supports some command-line options" (ar(1)). An adverb does not stand inside a
// noun group, between a noun and the plural that would end it, so the noun ends the subject and
// the word in "-s" is its verb; read as a noun ("también regresos información"), it left the
// clause without one.
// The adverbs are those that stand before a verb and never before a noun ("also", "always",
// "usually", and the like; not "only", which may: "only files are copied"); the word before them
// reads only as a noun, an adjective or a name, so that a verb before the adverb ("contains also
// files") keeps the word its object. A finite verb after the word leaves it a noun.
#include <string_view>

#include "core/text/StringUtilities.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

namespace {

bool StandsBeforeVerbs(std::string_view word) {
  static constexpr std::string_view kAdverbs[] = {
      "also",      "always",    "never",   "often",         "usually",  "generally",
      "typically", "normally",  "rarely",  "automatically", "silently", "simply",
      "sometimes", "currently", "already", "still"};
  return EqualsAnyNoCaseAscii(word, kAdverbs);
}

}  // namespace

void LexicalAnalysisContext::DropNounReadingsOfVerbsAfterSubjectAdverbs() {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  for (uint16_t w = 2; w + 1 < count; ++w) {
    if (!words[w].text.ends_with('s') || !HasThirdPersonPresentReading(w, false)) continue;
    if (!HasNounReading(w)) continue;
    const auto adverb = static_cast<uint16_t>(w - 1);
    if (!StandsBeforeVerbs(words[adverb].text)) continue;
    const auto subject = static_cast<uint16_t>(w - 2);
    if (!ReadsOnlyAs(subject, IsNounGroupWordSymbol)) continue;
    if (HasFiniteVerbReading(static_cast<uint16_t>(w + 1))) continue;
    DropNounReadingsOf(w);
  }
}
