// After a verb of telling or asking and its object, "to" and a word that is a verb and a noun
// begin the infinitive of what the object is to do: "Ask users to switch to getline(3)" (a
// library's news), "Tell users to report bugs in the bug tracker" (a build tool's news), "Warn the
// user to increase SZ" (a compressor's notes). Read as the noun ("stay": "estancia", "switch":
// "interruptor"), the word made a prepositional phrase of the object ("residentes a estancia").
// The word keeps its verb readings when the telling verb, an object of one to four words that
// read as a noun phrase and "to" come before it, and it has a verb reading in the base form.
#include <array>
#include <string_view>

#include "core/symbols/GrammarSymbolNames.h"
#include "core/text/StringUtilities.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

namespace {

constexpr uint16_t kLongestObject = 4;

bool IsTellingVerb(std::string_view word) {
  // Most words are far from these; their first letter tells them apart cheaply.
  if (word.size() < 3) return false;
  const char first = static_cast<char>(word[0] | 0x20);
  if (first != 't' && first != 'a' && first != 'w' && first != 'u' && first != 'i') return false;
  static constexpr std::array<std::string_view, 24> kVerbs = {
      "tell",    "tells",    "told",     "telling",   "ask",        "asks",
      "asked",   "asking",   "warn",     "warns",     "warned",     "warning",
      "urge",    "urges",    "urged",    "urging",    "advise",     "advises",
      "advised", "advising", "instruct", "instructs", "instructed", "instructing"};
  return EqualsAnyNoCaseAscii(word, kVerbs);
}

bool IsObjectWordSymbol(std::string_view symbol) {
  return symbol == "N" || symbol == "PRN" || symbol == "ART" || symbol == "DET" ||
         symbol == "NUMBER" || symbol.starts_with("ADJ");
}

bool IsObjectHeadSymbol(std::string_view symbol) { return symbol == "N" || symbol == "PRN"; }

}  // namespace

void LexicalAnalysisContext::DropNounReadingsOfInfinitivesAfterTellingObjects() {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  for (uint16_t verb = 0; verb + 3 < count; ++verb) {
    if (!IsTellingVerb(words[verb].text)) continue;
    uint16_t to = static_cast<uint16_t>(verb + 1);
    while (to < count && to <= verb + kLongestObject && !EqualsNoCaseAscii(words[to].text, "to") &&
           HasReadingWhere(to, IsObjectWordSymbol))
      ++to;
    if (to == verb + 1 || to + 1 >= count || !EqualsNoCaseAscii(words[to].text, "to")) continue;
    if (!HasReadingWhere(static_cast<uint16_t>(to - 1), IsObjectHeadSymbol)) continue;
    if (!HasReadingWhere(to, IsInfinitiveMarkSymbol)) continue;
    const uint16_t infinitive = static_cast<uint16_t>(to + 1);
    if (HasNounReading(infinitive) && HasBaseVerbReading(infinitive))
      DropNounReadingsOf(infinitive);
  }
}
