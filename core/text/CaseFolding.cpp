// Byte-string comparisons that fold only the ASCII capitals.
#include "core/text/CaseFolding.h"

#include "platform/UnicodeChar.h"

namespace {

// The folded byte as an unsigned value, so bytes of 0x80 and above sort after ASCII.
inline int Fold(char c) { return static_cast<unsigned char>(platform::ToLowerNarrow(c)); }

// Equal, or the word's byte is the small letter of the entry's capital.
inline bool MatchesOneWay(char entry, char word) {
  return entry == word || (platform::IsNarrowUpper(entry) && word == entry + 0x20);
}

inline bool IsWordEnd(char c) { return c == '\0' || platform::IsNarrowSpace(c); }

}  // namespace

int CompareRangesNoCase(const char* aBegin, const char* aEnd, const char* bBegin,
                        const char* bEnd) {
  for (const char *a = aBegin, *b = bBegin;; ++a, ++b) {
    if (a == aEnd) return b == bEnd ? 0 : -1;
    if (b == bEnd) return 1;
    if (*a == *b) continue;
    const int difference = Fold(*a) - Fold(*b);
    if (difference != 0) return difference;
  }
}

int StrNICmpAscii(const char* a, const char* b, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) {
    if (a[i] == '\0') return -static_cast<int>(static_cast<unsigned char>(b[i]));
    // b's terminator folds to 0 and so differs from any byte of a here.
    const int difference = Fold(a[i]) - Fold(b[i]);
    if (difference != 0) return difference;
  }
  return 0;
}

bool CaseCompatible(const char* entry, const char* word) {
  for (; *entry != '\0' && *word != '\0'; ++entry, ++word) {
    if (!MatchesOneWay(*entry, *word)) return false;
  }
  return *entry == '\0' && *word == '\0';
}

bool CaseCompatibleString(const char* entry, std::string_view word) {
  for (const char c : word) {
    // A zero byte in the word meets either the entry's terminator or a byte it cannot match.
    if (*entry == '\0' || !MatchesOneWay(*entry, c)) return false;
    ++entry;
  }
  return *entry == '\0';
}

bool FirstWordMatchesUpperCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    if (!MatchesOneWay(*a, *b)) return IsWordEnd(*a) && IsWordEnd(*b);
    if (IsWordEnd(*a)) return true;
  }
}
