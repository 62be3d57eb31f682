// The test by code points: ASCII, Latin-1 and the 27 characters that code page 1252 puts in
// 0x80-0x9F.
#include "tools/lexicon/CodePage1252.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

// Decodes UTF-8 by hand, one character of one to three bytes at a time, and tests each code point
// against the ASCII and Latin-1 ranges and then this table. The first malformed or unrepresentable
// character ends the test with false; empty text passes.
constexpr char32_t kHighCharacters[] = {0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x017D, 0x2018,
                                        0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC,
                                        0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178};

bool Representable(char32_t c) {
  if (c < 0x20 || c == 0x7F) return false;
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return true;
  // The controls U+0080 to U+009F also get here and fail, since the table does not hold them.
  return std::find(std::begin(kHighCharacters), std::end(kHighCharacters), c) != std::end(kHighCharacters);
}

}  // namespace

bool FitsCodePage1252(std::string_view utf8) {
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<uint8_t>(utf8[i]);
    std::size_t length = 0;
    char32_t c = 0;
    if (lead < 0x80) {
      length = 1;
      c = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      c = lead & 0x0F;
    } else {
      return false;  // four-byte characters are all beyond code page 1252
    }
    // Must precede the loop below, which reads the following bytes unchecked.
    if (i + length > utf8.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<uint8_t>(utf8[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      // Each following byte adds six bits: E2 82 AC gives 0x2, 0x82, then 0x20AC, the first table
      // entry.
      c = (c << 6) | (next & 0x3F);
    }
    if ((length == 2 && c < 0x80) || (length == 3 && c < 0x800)) return false;  // overlong
    if (!Representable(c)) return false;
    i += length;
  }
  return true;
}
