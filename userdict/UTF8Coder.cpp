// The record texts' UTF-8 coder.
#include "userdict/UTF8Coder.h"

#include <cstdint>

std::u16string DecodeUTF8(std::string_view bytes) {
  if (const auto nul = bytes.find('\0'); nul != std::string_view::npos) bytes = bytes.substr(0, nul);
  // Each entry is the sum of the marker bits that the loop below shifts in, modulo 2^32. For C3 A9
  // the loop yields 0x3169, and taking off 0x3080 leaves 0xE9.
  static constexpr uint32_t kOffsets[6] = {0, 0x3080, 0xE2080, 0x3C82080, 0xFA082080, 0x82082080};
  std::u16string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<uint8_t>(bytes[i]);
    const std::size_t trailing = lead < 0xC0 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : lead < 0xF8 ? 3
                                 : lead < 0xFC ? 4 : 5;
    // Here i is below the size, so the unsigned subtraction cannot wrap.
    if (bytes.size() - i - 1 < trailing) break;
    uint32_t c = 0;
    for (std::size_t k = 0; k <= trailing; ++k) c = (c << 6) + static_cast<uint8_t>(bytes[i + k]);
    c -= kOffsets[trailing];
    // Unchecked trailing bytes can also push c below zero: C0 41 wraps to a huge value and so
    // becomes U+FFFD as well.
    out.push_back(c > 0xFFFF ? u'\uFFFD' : static_cast<char16_t>(c));
    i += trailing + 1;
  }
  return out;
}

std::string EncodeUTF8(std::u16string_view text) {
  if (const auto zero = text.find(u'\0'); zero != std::u16string_view::npos) {
    text = text.substr(0, zero);
  }
  std::string out;
  // Three bytes per unit is the upper bound, as a surrogate pair gives three bytes for two units.
  out.reserve(text.size() * 3);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const uint32_t u = text[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      out += "\xEF\xBF\xBD";
      // Steps over the low surrogate, which would otherwise be encoded again as a lone unit.
      ++i;
    } else if (u < 0x80) {
      out.push_back(static_cast<char>(u));
    } else if (u < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (u >> 6)));
      out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (u >> 12)));
      out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
  }
  return out;
}
