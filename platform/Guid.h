// 128-bit interface and class identities, written in code in their registry text form.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

struct GUID {
  uint32_t Data1 = 0;
  uint16_t Data2 = 0;
  uint16_t Data3 = 0;
  uint8_t Data4[8] = {};

  friend constexpr bool operator==(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; ++i) {
      if (a.Data4[i] != b.Data4[i]) return false;
    }
    return true;
  }
};

using IID = GUID;
using CLSID = GUID;

namespace guid_detail {

consteval uint32_t HexDigit(char c) {
  if (c >= '0' && c <= '9') return static_cast<uint32_t>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<uint32_t>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<uint32_t>(c - 'A' + 10);
  throw "not a hexadecimal digit";  // only ever evaluated at compile time
}

consteval uint32_t Hex(std::string_view text, std::size_t at, std::size_t digits) {
  uint32_t value = 0;
  for (std::size_t i = 0; i < digits; ++i) value = value * 16 + HexDigit(text[at + i]);
  return value;
}

}  // namespace guid_detail

// "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX", with or without braces, in either letter case.
// Evaluated at compile time, so a mistyped identity does not build.
consteval GUID MakeGuid(std::string_view text) {
  if (text.size() == 38) {
    if (text.front() != '{' || text.back() != '}') throw "braces expected";
    text = text.substr(1, 36);
  }
  if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' ||
      text[23] != '-') {
    throw "not a GUID";
  }
  GUID guid;
  guid.Data1 = guid_detail::Hex(text, 0, 8);
  guid.Data2 = static_cast<uint16_t>(guid_detail::Hex(text, 9, 4));
  guid.Data3 = static_cast<uint16_t>(guid_detail::Hex(text, 14, 4));
  guid.Data4[0] = static_cast<uint8_t>(guid_detail::Hex(text, 19, 2));
  guid.Data4[1] = static_cast<uint8_t>(guid_detail::Hex(text, 21, 2));
  for (int i = 0; i < 6; ++i) {
    guid.Data4[2 + i] =
        static_cast<uint8_t>(guid_detail::Hex(text, 24 + 2 * static_cast<std::size_t>(i), 2));
  }
  return guid;
}

}  // namespace platform
