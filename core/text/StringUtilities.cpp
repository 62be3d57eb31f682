// Stateless helpers over narrow and UTF-16 strings.
#include "core/text/StringUtilities.h"

#include "core/text/CommonWords.h"
#include "core/text/WideNarrow.h"
#include "platform/UnicodeChar.h"

namespace {

using platform::IsNarrowSpace;

// Wide white space, with ASCII answered without a call into the Unicode tables.
inline bool IsWideSpaceUnit(char16_t unit) {
  // The range test has to come before the cast: U+0120 cut down to a char would be 0x20 and pass
  // for a space.
  return unit < 0x80 ? IsNarrowSpace(static_cast<char>(unit)) : platform::IsWideSpace(unit);
}

inline char16_t ToLowerWideUnit(char16_t unit) {
  // Below 0x80 the cast to char loses nothing; higher units go to the wide conversion whole.
  if (unit < 0x80) return static_cast<char16_t>(platform::ToLowerNarrow(static_cast<char>(unit)));
  return platform::ToLowerWide(unit);
}

inline char16_t ToUpperAsciiWide(char16_t unit) {
  // ASCII small letters lie 0x20 above their capitals, so 'a' (0x61) becomes 'A' (0x41).
  return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - 0x20) : unit;
}

template <typename Char, typename IsSpace>
std::basic_string<Char> TrimLeft(std::basic_string_view<Char> s, IsSpace isSpace) {
  // When all of s is white space, first ends at s.size(), where substr still gives an empty view
  // instead of throwing.
  std::size_t first = 0;
  while (first < s.size() && isSpace(s[first])) ++first;
  return std::basic_string<Char>(s.substr(first));
}

template <typename Char, typename IsSpace>
std::basic_string<Char> TrimRight(std::basic_string_view<Char> s, IsSpace isSpace) {
  // end is one past the last unit kept, so the test looks at end - 1 and must first check that end
  // is above 0.
  std::size_t end = s.size();
  while (end > 0 && isSpace(s[end - 1])) --end;
  return std::basic_string<Char>(s.substr(0, end));
}

template <typename Char, typename IsSpace>
std::basic_string<Char> CollapseSpaceRuns(std::basic_string_view<Char> s, IsSpace isSpace) {
  std::basic_string<Char> result;
  // The result is never longer than s, so this one reservation is enough.
  result.reserve(s.size());
  // The first unit of a run writes the space and the rest of the run is dropped: two spaces, "a",
  // a tab, a space and "b" become " a b".
  bool inRun = false;
  for (const Char c : s) {
    if (!isSpace(c)) {
      result.push_back(c);
      inRun = false;
    } else if (!inRun) {
      result.push_back(Char(' '));
      inRun = true;
    }
  }
  return result;
}

// End of the last word of s at or before `end`, and its start.
struct WordBounds {
  // Equal start and end mean that no word was found; WordFromEnd stops on that.
  std::size_t start;
  std::size_t end;
};

// Skips white space backwards and then the word itself. For "one two  " with end 9, end moves to 7
// and start to 4, which bounds "two". With only white space before end, both become 0.
WordBounds LastWordBefore(std::string_view s, std::size_t end) {
  while (end > 0 && IsNarrowSpace(s[end - 1])) --end;
  std::size_t start = end;
  while (start > 0 && !IsNarrowSpace(s[start - 1])) --start;
  return {start, end};
}

}  // namespace

bool EqualsNoCaseAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Identical bytes skip the case conversion; only differing ones are upper-cased.
    if (a[i] != b[i] && platform::ToUpperNarrow(a[i]) != platform::ToUpperNarrow(b[i])) {
      return false;
    }
  }
  return true;
}

bool EqualsAnyNoCaseAscii(std::string_view word, std::span<const std::string_view> words) {
  for (const std::string_view candidate : words) {
    if (EqualsNoCaseAscii(word, candidate)) return true;
  }
  return false;
}

bool EqualsNoCaseWide(const char16_t* a, int32_t aLength, const char16_t* b, int32_t bLength) {
  // A negative length makes the view count up to the terminator, so the pointer must then be a
  // non-null, zero-terminated string. The same holds for b.
  const std::u16string_view aView =
      aLength < 0 ? std::u16string_view(a) : std::u16string_view(a, std::size_t(aLength));
  const std::u16string_view bView =
      bLength < 0 ? std::u16string_view(b) : std::u16string_view(b, std::size_t(bLength));
  if (aView.size() != bView.size()) return false;
  for (std::size_t i = 0; i < aView.size(); ++i) {
    // Units are folded one at a time, so a match never pairs one unit with two; that is why the
    // length test above can reject early.
    if (aView[i] != bView[i] && ToLowerWideUnit(aView[i]) != ToLowerWideUnit(bView[i])) {
      return false;
    }
  }
  return true;
}

bool EqualsNoCaseAsciiWide(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ToUpperAsciiWide(a[i]) != ToUpperAsciiWide(b[i])) return false;
  }
  return true;
}

std::size_t FindSuffixStart(std::string_view s, std::string_view suffix) {
  // The sizes are unsigned, so the longer suffix must be ruled out before subtracting. For
  // "walking" and "ing" the result is 7 - 3 = 4.
  return suffix.size() > s.size() ? std::string_view::npos : s.size() - suffix.size();
}

bool EndsWith(std::string_view s, std::string_view suffix) {
  const std::size_t start = FindSuffixStart(s, suffix);
  // An empty suffix starts at s.size(), which is not npos, so every string ends with it.
  return start != std::string_view::npos && s.substr(start) == suffix;
}

bool EndsWithNoCase(std::string_view s, std::string_view suffix) {
  const std::size_t start = FindSuffixStart(s, suffix);
  return start != std::string_view::npos && EqualsNoCaseAscii(s.substr(start), suffix);
}

// Neither string is read past its terminator: if only one ends, the terminator differs from the
// other byte and the loop returns false. "ab" and "abc" with n = 5 stop at the third byte.
bool PrefixEqualsNoCase(const char* a, const char* b, uint16_t n) {
  for (uint16_t i = 0; i < n; ++i) {
    if (platform::ToUpperNarrow(a[i]) != platform::ToUpperNarrow(b[i])) return false;
    // Equal here, so both strings end together.
    if (a[i] == '\0') return true;
  }
  return true;
}

bool IsAllWhiteSpace(std::string_view s) {
  for (const char c : s) {
    if (!IsNarrowSpace(c)) return false;
  }
  return true;
}

bool IsCommonWord(std::string_view word) { return EqualsAnyNoCaseAscii(word, CommonWords()); }

// A null word is narrowed to the empty string, which equals no entry in the list.
bool IsCommonWordWide(const char16_t* word) { return IsCommonWord(WideToNarrowString(word)); }

std::size_t FindSubstring(std::string_view haystack, std::string_view needle) {
  // The empty needle matches at the terminator, not at the start.
  if (needle.empty()) return haystack.size();
  return haystack.find(needle);
}

std::size_t FindChar(std::string_view s, char c) {
  // The one-byte view points at the parameter c, which lives until the search has returned.
  return FindSubstring(s, c == '\0' ? std::string_view() : std::string_view(&c, 1));
}

std::u16string TrimLeftWide(std::u16string_view s) { return TrimLeft(s, IsWideSpaceUnit); }
std::u16string TrimRightWide(std::u16string_view s) { return TrimRight(s, IsWideSpaceUnit); }
std::u16string NormalizeSpacesWide(std::u16string_view s) {
  return CollapseSpaceRuns(s, IsWideSpaceUnit);
}

std::string TrimLeftNarrow(std::string_view s) { return TrimLeft(s, IsNarrowSpace); }
std::string TrimRightNarrow(std::string_view s) { return TrimRight(s, IsNarrowSpace); }
std::string NormalizeSpaces(std::string_view s) { return CollapseSpaceRuns(s, IsNarrowSpace); }

void NormalizeSpacesInPlaceEx(std::string& s, bool upper, bool& hadLeading, bool& hadTrailing) {
  hadLeading = false;
  hadTrailing = false;
  std::size_t read = 0;
  while (read < s.size() && IsNarrowSpace(s[read])) ++read;
  // Text of white space only is used up by the loop above, so the main loop never runs,
  // pendingSpace stays false and only hadLeading is reported.
  hadLeading = read > 0;
  // Reading and writing share one buffer. write cannot overtake read, because each space written
  // stands for at least one white space byte already read. With two spaces, "a", two spaces, "b"
  // and one space, the result is "a b" and both flags are set.
  std::size_t write = 0;
  bool pendingSpace = false;
  for (; read < s.size(); ++read) {
    const char c = s[read];
    if (IsNarrowSpace(c)) {
      pendingSpace = true;
      continue;
    }
    // A run is written only once a word follows it, so trailing white space is never copied.
    if (pendingSpace) s[write++] = ' ';
    pendingSpace = false;
    s[write++] = upper ? platform::ToUpperNarrow(c) : c;
  }
  // A space still pending here belongs to a run that no word followed, so it reached the end of s.
  hadTrailing = pendingSpace;
  // Cuts off the old bytes left behind the rewritten text.
  s.resize(write);
}

void NormalizeSpacesInPlace(std::string& s, bool upper) {
  bool hadLeading = false;
  bool hadTrailing = false;
  NormalizeSpacesInPlaceEx(s, upper, hadLeading, hadTrailing);
}

std::u16string WideLeft(std::u16string_view s, std::size_t n) {
  return std::u16string(s.substr(0, n));
}

std::u16string WideFrom(std::u16string_view s, std::size_t n) {
  // substr throws when the position is beyond the length, so that case is answered here with an
  // empty string.
  return n < s.size() ? std::u16string(s.substr(n)) : std::u16string();
}

void MakeUpperWide(std::u16string& s, std::size_t from) {
  // A from at or beyond the length changes nothing. Each unit is replaced by one unit, so the
  // length stays the same.
  for (std::size_t i = from; i < s.size(); ++i) s[i] = platform::ToUpperWide(s[i]);
}

void MakeLowerWide(std::u16string& s, std::size_t from) {
  for (std::size_t i = from; i < s.size(); ++i) s[i] = platform::ToLowerWide(s[i]);
}

void MakeUpperNarrow(std::string& s, std::size_t from) {
  for (std::size_t i = from; i < s.size(); ++i) s[i] = platform::ToUpperNarrow(s[i]);
}

void MakeLowerNarrow(std::string& s, std::size_t from) {
  for (std::size_t i = from; i < s.size(); ++i) s[i] = platform::ToLowerNarrow(s[i]);
}

// The terminator is not white space, so the first loop stops on it; the second loop has to test
// for it. On "  ab cd" the call returns "ab" and leaves the cursor on the space before "cd".
// Repeated calls walk the text, and an empty result marks its end.
std::string NextWord(const char*& cursor) {
  while (IsNarrowSpace(*cursor)) ++cursor;
  const char* const start = cursor;
  while (*cursor != '\0' && !IsNarrowSpace(*cursor)) ++cursor;
  return std::string(start, cursor);
}

// rest is written before the word is copied out, so s must not be a view of rest. For "one two  "
// the result is "two" and rest becomes "one "; the white space after the last word goes to
// neither.
std::string SplitLastWord(std::string& rest, std::string_view s) {
  const WordBounds word = LastWordBefore(s, s.size());
  rest.assign(s.substr(0, word.start));
  return std::string(s.substr(word.start, word.end - word.start));
}

std::string WordFromEnd(std::string_view s, std::size_t n) {
  // Walks back over the text in place instead of copying each rest.
  WordBounds word = LastWordBefore(s, s.size());
  // Each step searches again from the start of the word just found. In "a b c" with n = 1 the
  // bounds go from 4..5 to 2..3, giving "b". Once no word is left the bounds are empty and the
  // loop ends, however large n is.
  for (std::size_t i = 0; i < n && word.start < word.end; ++i) word = LastWordBefore(s, word.start);
  return std::string(s.substr(word.start, word.end - word.start));
}

void PutU16BigEndian(uint8_t* p, uint16_t v) {
  // 0x1234 is stored as 0x12, then 0x34, whatever the byte order of the machine. p needs room for
  // two bytes.
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v & 0xFF);
}

// The largest sum is 255 * 256 + 255 = 65535, so the cast back to 16 bits loses nothing.
uint16_t GetU16BigEndian(const uint8_t* p) { return static_cast<uint16_t>(p[0] * 256 + p[1]); }

void PutU32BigEndian(uint8_t* p, uint32_t v) {
  // The high half goes first, so 0x12345678 is stored as 12 34 56 78.
  PutU16BigEndian(p, static_cast<uint16_t>(v >> 16));
  PutU16BigEndian(p + 2, static_cast<uint16_t>(v & 0xFFFF));
}

uint32_t GetU32BigEndian(const uint8_t* p) {
  // The arithmetic is unsigned, and its largest result, 0xFFFF * 65536 + 0xFFFF, is exactly
  // 0xFFFFFFFF, so it cannot wrap.
  return uint32_t{GetU16BigEndian(p)} * 65536u + GetU16BigEndian(p + 2);
}

// The word is a view into the caller's text and is valid only as long as that text. For " ab cd"
// it is "ab" and the cursor keeps " cd". When only white space is left, the word is empty and so
// is the cursor afterwards.
std::string_view NextWordView(std::string_view& cursor) {
  std::size_t start = 0;
  while (start < cursor.size() && platform::IsNarrowSpace(cursor[start])) ++start;
  std::size_t end = start;
  while (end < cursor.size() && !platform::IsNarrowSpace(cursor[end])) ++end;
  const std::string_view word = cursor.substr(start, end - start);
  cursor.remove_prefix(end);
  return word;
}
