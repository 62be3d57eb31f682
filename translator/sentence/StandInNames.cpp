#include "translator/sentence/StandInNames.h"

namespace {

// The digits of a word's number: consonants only, none that an English ending is made of
// ("s", "d", "g", "y", "l"), so no analysis of word forms takes a name apart.
constexpr std::string_view kWordDigits = "bcfhjkmnpqrtvwxz";
constexpr std::string_view kSignDigits = "0123456789";
constexpr size_t kMarkerLength = 2;
constexpr size_t kNumberLength = kStandInNameLength - kMarkerLength;

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The value of the number text in the given digits, or -1 when a character is none of them.
int64_t NumberIn(std::string_view text, std::string_view digits) {
  int64_t value = 0;
  for (const char c : text) {
    const size_t digit = digits.find(LowerAscii(c));
    if (digit == std::string_view::npos) return -1;
    value = value * static_cast<int64_t>(digits.size()) + static_cast<int64_t>(digit);
  }
  return value;
}

}  // namespace

std::string StandInName(std::string_view marker, uint32_t index, StandInKind kind) {
  const std::string_view digits =
      kind == StandInKind::Sign && index < kSignStandInCount ? kSignDigits : kWordDigits;
  std::string number(kNumberLength, digits[0]);
  for (size_t i = kNumberLength; i-- > 0; index /= static_cast<uint32_t>(digits.size()))
    number[i] = digits[index % digits.size()];
  return std::string(marker) + number;
}

int64_t StandInNumberAt(std::string_view text, size_t at, std::string_view marker) {
  if (at + kStandInNameLength > text.size()) return -1;
  for (size_t i = 0; i < kMarkerLength; ++i) {
    if (LowerAscii(text[at + i]) != marker[i]) return -1;
  }
  const std::string_view number = text.substr(at + kMarkerLength, kNumberLength);
  const int64_t word = NumberIn(number, kWordDigits);
  return word >= 0 ? word : NumberIn(number, kSignDigits);
}

bool IsStandInName(std::string_view text) {
  if (text.size() != kStandInNameLength) return false;
  for (const std::string_view marker : kStandInMarkers) {
    if (StandInNumberAt(text, 0, marker) >= 0) return true;
  }
  return false;
}

bool IsSignStandInName(std::string_view text) {
  if (text.size() != kStandInNameLength) return false;
  for (const std::string_view marker : kStandInMarkers) {
    if (StandInNumberAt(text, 0, marker) >= 0 &&
        NumberIn(text.substr(kMarkerLength), kSignDigits) >= 0)
      return true;
  }
  return false;
}
