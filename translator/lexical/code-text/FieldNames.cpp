// The name of a header or field written with its colon, in quotes or between an article and the
// noun it names, is one name kept as written, never read as its words ("Location" as
// "ubicación", "From" as "de"):
//   "Use the Cache-Control: header to control how the caching operates." (an HTTP library)
//   "Fix Unicode 'License:' header in copyright file." (an IDN library's changelog)
//   "msginit is now capable of generating "Plural-Forms:" from Unicode" (gettext NEWS)
// A name starts with a capital and may join words by hyphens ("Set-Cookie:"). Without quotes it
// must follow an article and come before a small-letter noun ("the Upgrade: request header"), so
// that a label before its colon ("Note: this ...") keeps its words.
#include <string_view>
#include <vector>

#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/preparation/SpecialWords.h"
#include "translator/sentence/SentenceState.h"

namespace {

bool IsCapitalLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool IsSmallLetter(char c) { return c >= 'a' && c <= 'z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A word of letters and digits that starts with a letter ("Svc", "Header", "X").
bool IsNamePart(std::string_view text) {
  if (text.empty() || !(IsCapitalLetter(text.front()) || IsSmallLetter(text.front()))) return false;
  for (const char c : text) {
    if (!IsCapitalLetter(c) && !IsSmallLetter(c) && !IsDigit(c)) return false;
  }
  return true;
}

}  // namespace

void LexicalAnalysisContext::AddFieldNameReadings(Dictionary_EX recognisedForms) {
  const std::vector<SentenceWord>& words = State->words;
  const uint16_t count = WordCount();
  for (uint16_t start = 1; start + 1 < count; ++start) {
    if (!IsNamePart(words[start].text) || !IsCapitalLetter(words[start].text.front())) continue;
    if (words[start - 1].text != SpecialWord::kOpenQuote &&
        !HasReadingWhere(static_cast<uint16_t>(start - 1), IsDeterminerSymbol)) {
      continue;
    }
    // The parts joined by hyphens without a blank, then the colon right after them.
    uint16_t end = start;
    while (end + 2 < count && !words[end].followedByBlank && words[end + 1].text == "-" &&
           !words[end + 1].followedByBlank && IsNamePart(words[end + 2].text)) {
      end = static_cast<uint16_t>(end + 2);
    }
    const uint16_t colon = static_cast<uint16_t>(end + 1);
    if (colon + 1 >= count || words[end].followedByBlank || words[colon].text != ":") continue;
    uint16_t first = start;
    uint16_t last = colon;
    const std::string_view after = words[colon + 1].text;
    if (words[start - 1].text == SpecialWord::kOpenQuote) {
      // In quotes, the quotes are part of the name.
      if (words[start - 1].followedByBlank || words[colon].followedByBlank ||
          after != SpecialWord::kCloseQuote) {
        continue;
      }
      first = static_cast<uint16_t>(start - 1);
      last = static_cast<uint16_t>(colon + 1);
    } else if (!words[colon].followedByBlank || after.empty() || !IsSmallLetter(after.front()) ||
               !HasNounReading(static_cast<uint16_t>(colon + 1))) {
      continue;
    }
    AddCodeTextSpan(first, last, recognisedForms);
    start = last;
  }
}
