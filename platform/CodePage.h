// Conversions between UTF-16 text and narrow code pages (1252, 932, and the system code page).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Code page numbers as the engine names them. The system ("ANSI") code page is UTF-8 here.
inline constexpr uint32_t CP_ACP = 0;
inline constexpr uint32_t CP_WINDOWS_1252 = 1252;
inline constexpr uint32_t CP_SHIFT_JIS = 932;
inline constexpr uint32_t CP_UTF8 = 65001;

// The default character that stands for a character the code page cannot hold.
inline constexpr char kDefaultChar = '?';

// UTF-16 to a narrow code page. Characters the code page cannot hold become kDefaultChar
// (a surrogate pair counts as one character) and set *usedDefault. Returns nothing for a
// code page this layer does not know.
std::optional<std::string> WideToMultiByte(uint32_t codePage, std::u16string_view text,
                                           bool* usedDefault = nullptr);

// A narrow code page to UTF-16. Byte sequences that are not valid in the code page become
// U+FFFD. Returns nothing for a code page this layer does not know.
std::optional<std::u16string> MultiByteToWide(uint32_t codePage, std::string_view text);

// The code page that CP_ACP stands for.
uint32_t GetACP();

// UTF-8 conveniences for paths and messages.
std::string Utf16ToUtf8(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view text);

}  // namespace platform
