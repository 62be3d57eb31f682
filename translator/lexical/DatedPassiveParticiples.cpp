// A past of "be" and a participle that is also an adjective, before the point in time when it
// happened, is the passive of an event, not a state: "the factory was closed in 2005" ("se cerró
// en 2005", not "estuvo cerrada"), "this was fixed in 1.15.0", "the option was broken in
// 4.1.20" ("se corrigió", not "fue fijo"). The adjective readings go there, and the parse takes
// the passive; without a point in time ("the door was closed") the word stays open to both.
// The point in time is a year, a number or a version number after "in", "on" or "during"
// ("in version 1.8", "in adduser 3.130"), or a month or a day of the week.
#include <array>
#include <string_view>

#include "core/symbols/GrammarSymbolNames.h"
#include "core/text/StringUtilities.h"
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/sentence/SentenceState.h"

namespace {

bool IsYearOrNumberSymbol(std::string_view symbol) {
  return symbol == "YEAR" || symbol == "DECINUMBER";
}

constexpr std::array<std::string_view, 19> kNamesOfTime = {
    "january",   "february",  "march",   "april",    "may",      "june",   "july",
    "august",    "september", "october", "november", "december", "monday", "tuesday",
    "wednesday", "thursday",  "friday",  "saturday", "sunday"};

bool IsNameOfTime(std::string_view text) { return EqualsAnyNoCaseAscii(text, kNamesOfTime); }

// A lexical verb's past participle: a past or a participle alone whose fourth code letter marks
// the participle.
bool IsPastParticipleReading(const FinePOS_EX& reading) {
  const char* name = SymbolNameOf(reading);
  if (name == nullptr || !IsLexicalVerbSymbol(name)) return false;
  const FinePOSCodes codes = GrammarCodesOf(reading);
  const std::string_view form = codes.Get(0);
  return form.size() >= 4 && (form[0] == 'C' || form[0] == '0') && form[3] == 'D';
}

}  // namespace

bool LexicalAnalysisContext::HasParticipleReading(uint16_t word) const {
  return HasLexicalReadingWhere(word, IsPastParticipleReading);
}

bool LexicalAnalysisContext::OpensPointInTime(uint16_t word) const {
  const std::vector<SentenceWord>& words = State->words;
  const std::string_view text = words[word].text;
  if (!EqualsNoCaseAscii(text, "in") && !EqualsNoCaseAscii(text, "on") &&
      !EqualsNoCaseAscii(text, "during"))
    return false;
  if (word + 1 >= WordCount()) return false;
  const uint16_t next = static_cast<uint16_t>(word + 1);
  if (HasReadingWhere(next, IsYearOrNumberSymbol) || IsNameOfTime(words[next].text)) return true;
  // A version: "in version 1.8", "in adduser 3.130".
  return next + 1 < WordCount() &&
         HasReadingWhere(static_cast<uint16_t>(next + 1), IsYearOrNumberSymbol) &&
         !HasReadingWhere(next, IsYearOrNumberSymbol);
}

void LexicalAnalysisContext::DropAdjectiveReadingsOfDatedPassives() {
  const std::vector<SentenceWord>& words = State->words;
  for (uint16_t word = 1; word + 1 < WordCount(); ++word) {
    const std::string_view be = words[word - 1].text;
    if (!EqualsNoCaseAscii(be, "was") && !EqualsNoCaseAscii(be, "were")) continue;
    if (!HasReadingWhere(word, IsAdjectiveSymbol) || !HasParticipleReading(word)) continue;
    if (!OpensPointInTime(static_cast<uint16_t>(word + 1))) continue;
    DropReadingsWhere(word, IsAdjectiveSymbol);
  }
}
