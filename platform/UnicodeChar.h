// Locale-independent classification and case mapping of single UTF-16 units.
#pragma once

namespace platform {

// Wide white space: the Unicode White_Space property (tab to carriage return, space, U+0085,
// U+00A0, U+1680, U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000).
bool IsWideSpace(char16_t unit);
bool IsWideAlpha(char16_t unit);
bool IsWideDigit(char16_t unit);
bool IsWideAlnum(char16_t unit);
bool IsWideUpper(char16_t unit);
bool IsWideLower(char16_t unit);
bool IsWidePunct(char16_t unit);

// Simple (one unit to one unit) case mapping; units outside the Basic Multilingual Plane's
// letters, and surrogates, map to themselves.
char16_t ToUpperWide(char16_t unit);
char16_t ToLowerWide(char16_t unit);

// Narrow classification is ASCII only: bytes of 0x80 and above are never space or letters.
inline bool IsNarrowSpace(char c) {
  const unsigned char b = static_cast<unsigned char>(c);
  return b == ' ' || (b >= '\t' && b <= '\r');
}
inline bool IsNarrowUpper(char c) { return c >= 'A' && c <= 'Z'; }
inline bool IsNarrowLower(char c) { return c >= 'a' && c <= 'z'; }
inline bool IsNarrowAlpha(char c) { return IsNarrowUpper(c) || IsNarrowLower(c); }
inline bool IsNarrowDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsNarrowAlnum(char c) { return IsNarrowAlpha(c) || IsNarrowDigit(c); }
inline char ToUpperNarrow(char c) { return IsNarrowLower(c) ? static_cast<char>(c - 0x20) : c; }
inline char ToLowerNarrow(char c) { return IsNarrowUpper(c) ? static_cast<char>(c + 0x20) : c; }

}  // namespace platform
