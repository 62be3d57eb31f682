// Stateless helpers over narrow (code page 1252 bytes) and UTF-16 strings shared by the
// dictionaries, the English analysis, the archives and the markup code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Two kinds of white space are used and never mixed:
//  - narrow white space: space, tab, line feed, vertical tab, form feed, carriage return; bytes of
//    0x80 and above are never white space;
//  - wide white space: platform::IsWideSpace (the Unicode White_Space property).
// Narrow case operations change only ASCII letters; wide ones use platform::ToUpperWide /
// ToLowerWide. Views take their whole length, zero units included; positions that may be "none"
// are std::string_view::npos.

// --- Comparisons and tests ---

// Same length, and each pair of bytes equal or ASCII letters equal after upper-casing. A byte of
// 0x80 or above matches only itself.
bool EqualsNoCaseAscii(std::string_view a, std::string_view b);

// word equals one of words, compared with EqualsNoCaseAscii: the test behind short word lists.
bool EqualsAnyNoCaseAscii(std::string_view word, std::span<const std::string_view> words);
// Whether the text starts with an ASCII small letter.
inline bool BeginsWithAsciiLowerCase(std::string_view text) {
  return !text.empty() && text.front() >= 'a' && text.front() <= 'z';
}

// Equal lengths and each pair of units equal, or equal after wide lower-casing. aLength is the
// number of units of a; a negative bLength means b is zero-terminated and is counted (a negative
// aLength is counted the same way).
bool EqualsNoCaseWide(const char16_t* a, int32_t aLength, const char16_t* b, int32_t bLength);

// Same length, and each pair of units equal after upper-casing ASCII letters only.
bool EqualsNoCaseAsciiWide(std::u16string_view a, std::u16string_view b);

// Where a suffix of suffix's length would start in s; npos when the suffix is longer than s.
std::size_t FindSuffixStart(std::string_view s, std::string_view suffix);

// s ends with the suffix, compared exactly.
bool EndsWith(std::string_view s, std::string_view suffix);

// s ends with the suffix, compared with EqualsNoCaseAscii.
bool EndsWithNoCase(std::string_view s, std::string_view suffix);

// True when n is 0, when the first n bytes of a and b agree after upper-casing ASCII letters, or
// when both zero-terminated strings end at the same place before n bytes were compared.
bool PrefixEqualsNoCase(const char* a, const char* b, uint16_t n);

// Every byte is narrow white space; true for the empty string.
bool IsAllWhiteSpace(std::string_view s);

// The word is one of the common English words (core/text/CommonWords.h), ASCII letters compared
// without case. Negative contractions are listed by their stem: "don" is common, "don't" is not.
bool IsCommonWord(std::string_view word);

// IsCommonWord of the zero-terminated word narrowed with WideToNarrowString; null is not common.
bool IsCommonWordWide(const char16_t* word);

// --- Searching ---

// First position of the needle in the haystack, or npos. An empty needle gives the haystack's end
// (its size), never 0.
std::size_t FindSubstring(std::string_view haystack, std::string_view needle);

// FindSubstring with the one-byte needle c; c == '\0' is the empty needle and gives s's end.
std::size_t FindChar(std::string_view s, char c);

// --- Trimming and white space; each returns a new string ---

std::u16string TrimLeftWide(std::u16string_view s);
std::u16string TrimRightWide(std::u16string_view s);
// Every run of wide white space becomes one U+0020, runs at the ends included.
std::u16string NormalizeSpacesWide(std::u16string_view s);

std::string TrimLeftNarrow(std::string_view s);
std::string TrimRightNarrow(std::string_view s);
// Every run of narrow white space becomes one space byte, runs at the ends included.
std::string NormalizeSpaces(std::string_view s);

// Rewrites s: leading white space removed (hadLeading), inner runs made one space, trailing white
// space removed (hadTrailing); with upper, the ASCII letters are upper-cased. White space only
// becomes empty with hadLeading set and hadTrailing clear.
void NormalizeSpacesInPlaceEx(std::string& s, bool upper, bool& hadLeading, bool& hadTrailing);
void NormalizeSpacesInPlace(std::string& s, bool upper);

// --- Wide substrings ---

// The first n units; the whole string when n is not below its length.
std::u16string WideLeft(std::u16string_view s, std::size_t n);
// The units from position n on; empty when n is not below the length.
std::u16string WideFrom(std::u16string_view s, std::size_t n);

// --- Case conversion in place, from position `from` to the end (zero units included) ---

void MakeUpperWide(std::u16string& s, std::size_t from = 0);
void MakeLowerWide(std::u16string& s, std::size_t from = 0);
// Only bytes below 0x80 change.
void MakeUpperNarrow(std::string& s, std::size_t from = 0);
void MakeLowerNarrow(std::string& s, std::size_t from = 0);

// --- Words, separated by narrow white space ---

// Skips white space at the zero-terminated cursor, returns the following run of other bytes and
// leaves the cursor just behind it. At the end returns "" with the cursor on the terminator.
std::string NextWord(const char*& cursor);

// The same over a view: skips white space, returns the following run of other bytes (empty at
// the end) and moves the cursor just behind it.
std::string_view NextWordView(std::string_view& cursor);

// Returns the last word of s (trailing white space skipped) and sets rest to everything before
// that word, the separating white space included. No word gives "" and an empty rest.
std::string SplitLastWord(std::string& rest, std::string_view s);

// The word n words before the last one (n = 0: the last word); "" when s has n words or fewer.
std::string WordFromEnd(std::string_view s, std::size_t n);

// --- Big-endian packing (most significant byte first) ---

void PutU16BigEndian(uint8_t* p, uint16_t v);
uint16_t GetU16BigEndian(const uint8_t* p);
void PutU32BigEndian(uint8_t* p, uint32_t v);
uint32_t GetU32BigEndian(const uint8_t* p);
