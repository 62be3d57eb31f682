// Character properties and case mapping from ICU, so they never follow the C locale.
#include "platform/UnicodeChar.h"

#include <unicode/uchar.h>

namespace platform {

// Looks up a single UTF-16 unit in ICU as if it were a whole code point, so a surrogate is judged
// by itself and not as half of a pair.
bool IsWideSpace(char16_t unit) { return u_isUWhiteSpace(unit); }
bool IsWideAlpha(char16_t unit) { return u_isalpha(unit); }
bool IsWideDigit(char16_t unit) { return u_isdigit(unit); }
bool IsWideAlnum(char16_t unit) { return u_isalnum(unit); }
bool IsWideUpper(char16_t unit) { return u_isupper(unit); }
bool IsWideLower(char16_t unit) { return u_islower(unit); }
bool IsWidePunct(char16_t unit) { return u_ispunct(unit); }

char16_t ToUpperWide(char16_t unit) {
  const UChar32 mapped = u_toupper(unit);
  // A result above 0xFFFF would be cut short in one unit, so the input is kept.
  return mapped <= 0xFFFF ? static_cast<char16_t>(mapped) : unit;
}

char16_t ToLowerWide(char16_t unit) {
  const UChar32 mapped = u_tolower(unit);
  return mapped <= 0xFFFF ? static_cast<char16_t>(mapped) : unit;
}

}  // namespace platform
