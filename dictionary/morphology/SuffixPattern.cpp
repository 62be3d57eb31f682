// The suffix-pattern rewrite.
#include "dictionary/morphology/SuffixPattern.h"

#include <cstddef>
#include <cstring>

namespace {

bool IsPatternConsonant(char c) {
  return c != '\0' && std::strchr("BCDFGHJKLMNPQRSTVWXZbcdfghjklmnpqrstvwxz", c) != nullptr;
}

bool IsPatternVowel(char c) { return c != '\0' && std::strchr("AEIOUYaeiouy", c) != nullptr; }

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

// Matches one class letter that binds the first byte it meets.
bool MatchBound(char c, bool (*inClass)(char), char& bound) {
  if (!inClass(c)) return false;
  if (bound == '\0') bound = c;
  return bound == c;
}

// Whether one pattern letter, unbound, matches the byte c.
bool PatternLetterMatches(char letter, char c) {
  switch (letter) {
    case 'C':
    case 'D':
      return IsPatternConsonant(c);
    case 'V':
    case 'W':
      return IsPatternVowel(c);
    default:
      return LowerAscii(c) == LowerAscii(letter);
  }
}

}  // namespace

bool SuffixPatternMayEndWith(const char* ending, char last) {
  if (ending == nullptr || ending[0] == '\0') return true;
  return PatternLetterMatches(ending[std::strlen(ending) - 1], last);
}

bool RewriteSuffixPattern(char* out, uint32_t outSize, const char* word, const char* replacement,
                          const char* ending, int16_t minimumStem) {
  if (out == nullptr || word == nullptr || replacement == nullptr || ending == nullptr) {
    return false;
  }
  const std::size_t wordLength = std::strlen(word);
  const std::size_t endingLength = std::strlen(ending);
  const std::size_t replacementLength = std::strlen(replacement);
  // Lengths are compared in full width: a 16-bit stem would wrap on very long words, and an
  // ending longer than the word must never be matched before the word's start.
  if (endingLength > wordLength) return false;
  const std::size_t stem = wordLength - endingLength;
  if (minimumStem > 0 && stem < static_cast<std::size_t>(minimumStem)) return false;
  if (stem + replacementLength + 1 > outSize) return false;

  const char* matched = word + stem;
  char consonant = '\0';
  char vowel = '\0';
  for (std::size_t i = 0; i < endingLength; ++i) {
    const char c = matched[i];
    bool ok = false;
    switch (ending[i]) {
      case 'C':
        ok = MatchBound(c, IsPatternConsonant, consonant);
        break;
      case 'V':
        ok = MatchBound(c, IsPatternVowel, vowel);
        break;
      case 'D':
        ok = IsPatternConsonant(c);
        break;
      case 'W':
        ok = IsPatternVowel(c);
        break;
      default:
        ok = LowerAscii(c) == LowerAscii(ending[i]);
        break;
    }
    if (!ok) return false;
  }

  std::memcpy(out, word, stem);
  char* write = out + stem;
  for (std::size_t i = 0; i < replacementLength; ++i) {
    char c = replacement[i];
    switch (c) {
      case 'C':
        c = consonant;
        break;
      case 'V':
        c = vowel;
        break;
      case 'D':
      case 'W':
        c = i < endingLength ? matched[i] : '\0';
        break;
      default:
        break;
    }
    // A letter the ending did not supply would write garbage; refuse instead.
    if (c == '\0') return false;
    *write++ = c;
  }
  *write = '\0';
  return true;
}
