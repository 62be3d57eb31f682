// "about" before an amount is a guess at it, the adverb "aproximadamente", where what stands
// before it cannot take "about" for its topic: a preposition ("after about 10 seconds", "for
// about 2 years", "in about half the time"), a verb of measure ("takes about twenty minutes",
// "costs about ten dollars"), the start of the sentence ("About 20 people"), and "be" when a unit
// follows the number ("was about 200 KiB"); "about N times" and "about N percent" are guesses
// anywhere. Elsewhere it stays the preposition: "a book about dogs", "care about three
// properties", "talk about two options". An amount is a number, or "a"/"an" before a unit ("about
// an hour").
#include <array>
#include <string_view>

#include "core/text/StringUtilities.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

namespace {

constexpr std::array<std::string_view, 14> kPrepositionsBeforeGuesses = {
    "after", "before", "for", "in", "within", "of", "to", "from", "at", "by", "with", "than",
    "until", "since"};

constexpr std::array<std::string_view, 24> kVerbsOfMeasure = {
    "take",  "takes",  "took",    "taken",    "taking",  "cost",    "costs",    "costing",
    "last",  "lasts",  "lasted",  "lasting",  "weigh",   "weighs",  "weighed",  "weighing",
    "wait",  "waits",  "waited",  "waiting",  "measure", "measures", "measured", "measuring"};

// Words after an amount that make it a guess whatever stands before "about".
constexpr std::array<std::string_view, 4> kCountsOfTimes = {"times", "percent", "per", "%"};

constexpr std::array<std::string_view, 52> kUnits = {
    "second",   "seconds",   "minute",    "minutes",    "hour",      "hours",     "day",
    "days",     "week",      "weeks",     "month",      "months",    "year",      "years",
    "decade",   "decades",   "byte",      "bytes",      "KB",        "MB",        "GB",
    "TB",       "KiB",       "MiB",       "GiB",        "kilobytes", "megabytes", "gigabytes",
    "bit",      "bits",      "line",      "lines",      "character", "characters", "page",
    "pages",    "dollar",    "dollars",   "euro",       "euros",     "meter",     "meters",
    "metre",    "metres",    "mile",      "miles",      "dozen",     "hundred",   "thousand",
    "million",  "third",     "quarter"};

bool IsNumberSymbol(std::string_view symbol) {
  return symbol == "NUMBER" || symbol == "DECINUMBER";
}

bool IsAdverbSymbol(std::string_view symbol) { return symbol == "ADV"; }

}  // namespace

// The number of words of the amount that starts at word, 0 when none starts there.
uint16_t LexicalAnalysisContext::AmountLengthAt(uint16_t word) const {
  const std::vector<SentenceWord>& words = State->words;
  if (word >= WordCount()) return 0;
  if (HasReadingWhere(word, IsNumberSymbol)) return 1;
  if (!EqualsAnyNoCaseAscii(words[word].text, std::array<std::string_view, 2>{"a", "an"})) return 0;
  if (word + 1 >= WordCount() || !EqualsAnyNoCaseAscii(words[word + 1].text, kUnits)) return 0;
  return 2;
}

bool LexicalAnalysisContext::GuessesAmountAt(uint16_t about) const {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t length = AmountLengthAt(static_cast<uint16_t>(about + 1));
  if (length == 0) return false;
  const uint16_t after = static_cast<uint16_t>(about + 1 + length);
  const bool unitFollows = after < WordCount() && EqualsAnyNoCaseAscii(words[after].text, kUnits);
  if (after < WordCount() && EqualsAnyNoCaseAscii(words[after].text, kCountsOfTimes)) return true;
  if (about == 0) return true;
  const uint16_t before = static_cast<uint16_t>(about - 1);
  if (EqualsAnyNoCaseAscii(words[before].text, kPrepositionsBeforeGuesses)) return true;
  if (EqualsAnyNoCaseAscii(words[before].text, kVerbsOfMeasure)) return true;
  return (unitFollows || length == 2) && HasReadingWhere(before, IsBeSymbol);
}

void LexicalAnalysisContext::ReadAboutBeforeAmountsAsGuesses() {
  const std::vector<SentenceWord>& words = State->words;
  for (uint16_t word = 0; word < WordCount(); ++word) {
    if (!EqualsNoCaseAscii(words[word].text, "about")) continue;
    if (!HasReadingWhere(word, IsAdverbSymbol)) continue;
    if (GuessesAmountAt(word)) {
      DropReadingsWhere(word, IsPrepositionSymbol);
    } else {
      DropReadingsWhere(word, IsAdverbSymbol);
    }
  }
}
