/*
 * Decides from the characters alone whether a text has the form of a number, an ordinal, a year or
 * a run of initials, and counts digits. The tests keep no state and share the small ASCII helpers,
 * giving up at the first character that does not fit. Only the year test works out a value; the
 * others judge form.
 */
#include "translator/lexical/NumberForms.h"

#include <algorithm>
#include <cstdint>

namespace {

// Plain range comparisons do not depend on the locale and, unlike std::isdigit, accept a negative
// char.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }
bool IsWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
char LowerAscii(char c) { return IsCapital(c) ? static_cast<char>(c - 'A' + 'a') : c; }

// "-" and "/" join parts of a number but may not start or end it.
bool IsInnerSeparator(std::string_view text, std::size_t position) {
  // In "3/4" the slash at position 1 passes; in "3/" it is the last character and fails.
  const char c = text[position];
  return (c == '-' || c == '/') && position != 0 && position + 1 != text.size();
}

// The number at the start of the text as a C conversion reads it: white space, a sign, digits up
// to the first other character. Saturates far above any year.
int64_t LeadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsWhiteSpace(text[i])) ++i;
  bool negative = false;
  // At most one sign is consumed; a plus is skipped just like a minus but leaves the value
  // positive.
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    // Clamping at every step keeps the next multiplication by ten well inside int64_t, however
    // many digits follow.
    value = std::min<int64_t>(value * 10 + (text[i] - '0'), INT32_MAX);
  }
  return negative ? -value : value;
}

}  // namespace

bool IsDigitsHyphenDigits(std::string_view text) {
  if (text.empty()) return false;
  int hyphens = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsDigit(text[i])) continue;
    // Since a hyphen can be neither first nor last, a single one is sure to have digits on both
    // sides: "10-20" passes, while "1-2-3" fails on the count below.
    if (text[i] != '-' || i == 0 || i + 1 == text.size()) return false;
    ++hyphens;
  }
  return hyphens == 1;
}

bool IsOrdinalNumber(std::string_view text, std::string* numberPart) {
  // Three characters leave at least one before the two-letter suffix, which also keeps the read at
  // suffixStart - 1 in bounds.
  if (text.size() < 3) return false;
  const std::size_t suffixStart = text.size() - 2;
  const char first = LowerAscii(text[suffixStart]);
  const char second = LowerAscii(text[suffixStart + 1]);
  const char before = text[suffixStart - 1];
  const bool suffixFits = (first == 't' && second == 'h') ||
                          (first == 'r' && second == 'd' && before == '3') ||
                          (first == 'n' && second == 'd' && before == '2') ||
                          (first == 's' && second == 't' && before == '1');
  if (!suffixFits) return false;
  const std::string_view number = text.substr(0, suffixStart);
  // Commas are let through for grouped numbers: "1,000th" yields "1,000", with the comma kept.
  if (!std::all_of(number.begin(), number.end(), [](char c) { return IsDigit(c) || c == ','; })) {
    return false;
  }
  // Written only on success, so the caller's string is unchanged when the answer is false; null
  // means the number is not wanted.
  if (numberPart != nullptr) numberPart->assign(number);
  return true;
}

bool IsYearNumber(std::string_view text) {
  if (text.empty()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!IsDigit(text[i]) && !IsWhiteSpace(text[i]) && !IsInnerSeparator(text, i)) return false;
  }
  // Reading stops at the first separator, so "1999/2000" is judged by 1999 alone, and text of
  // nothing but white space gives 0 and fails the range.
  const int64_t year = LeadingNumber(text);
  return year >= 1001 && year <= 2200;
}

bool IsDecimalNumber(std::string_view text) {
  if (text.empty()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Grouping is not checked, only which characters occur: "1,234.5" and "1-2" pass, but "-5"
    // fails because its hyphen comes first.
    if (!IsDigit(c) && !IsWhiteSpace(c) && c != ',' && c != '.' && !IsInnerSeparator(text, i)) {
      return false;
    }
  }
  return true;
}

bool IsInitialSequenceText(std::string_view text, bool directlyFollowedByPeriod) {
  // Also keeps size() - 1 below from wrapping round on empty text.
  if (text.size() < 3) return false;
  std::size_t position = 0;
  for (; position < text.size() - 1; position += 2) {
    if (!IsCapital(text[position]) || text[position + 1] != '.') return false;
  }
  // The last period must lie outside the text: "U.S" followed by one passes, whereas for "U.S."
  // the loop consumes both pairs, position reaches 4 and the result is false.
  return position < text.size() && IsCapital(text[position]) && directlyFollowedByPeriod;
}

uint16_t CountAsciiDigits(std::string_view text) {
  return static_cast<uint16_t>(std::count_if(text.begin(), text.end(), IsDigit));
}
