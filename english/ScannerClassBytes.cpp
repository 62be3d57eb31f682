// The byte that the English scanner reads in place of each UTF-16 unit.
#include "english/ScannerClassBytes.h"

#include <array>

namespace {

struct ClassRange {
  char16_t first;
  char16_t last;
  unsigned char classByte;
};

// Later ranges overwrite earlier ones, so the narrow exceptions come after the wide ranges
// that contain them.
constexpr ClassRange kRanges[] = {
    {0x0081, 0x00BE, ScannerClass::kLatin1Other},
    {0x0095, 0x0095, ScannerClass::kLatin1Bullet},
    {0x00B7, 0x00B7, ScannerClass::kLatin1Bullet},
    {0x0096, 0x0097, ScannerClass::kLatin1Dash},
    {0x00BF, 0x00BF, ScannerClass::kInvertedQuestion},
    {0x00C0, 0x00FF, ScannerClass::kLatin1Letter},
    {0x0100, 0x024F, ScannerClass::kExtendedLetter},
    {0x0300, 0x036F, ScannerClass::kExtendedLetter},
    {0x1E00, 0x1EFF, ScannerClass::kExtendedLetter},
    {0xFB00, 0xFB4F, ScannerClass::kExtendedLetter},
    {0x02B0, 0x02FF, ScannerClass::kModifierLetter},
    {0x02BC, 0x02BC, ScannerClass::kModifierApostrophe},
    {0x2000, 0x200F, ScannerClass::kWideBlank},
    {0x3000, 0x3000, ScannerClass::kWideBlank},
    {0x2010, 0x2015, ScannerClass::kWideDash},
    {0x201A, 0x201B, ScannerClass::kGeneralPunctuation},
    {0x201E, 0x2021, ScannerClass::kGeneralPunctuation},
    {0x2024, 0x2FFF, ScannerClass::kGeneralPunctuation},
    {0x2018, 0x2018, ScannerClass::kLeftSingleQuote},
    {0x2019, 0x2019, ScannerClass::kRightSingleQuote},
    {0x201C, 0x201C, ScannerClass::kLeftDoubleQuote},
    {0x201D, 0x201D, ScannerClass::kRightDoubleQuote},
    // Guillemets quote as the curly double marks do (dpkg(1): "named «Packages»").
    {0x00AB, 0x00AB, ScannerClass::kLeftDoubleQuote},
    {0x00BB, 0x00BB, ScannerClass::kRightDoubleQuote},
    {0x2022, 0x2023, ScannerClass::kWideBullet},
    {0x3001, 0x303F, ScannerClass::kCjkPunctuation},
    {0x3040, 0x30FF, ScannerClass::kCjk},
    {0x3190, 0x319F, ScannerClass::kCjk},
    {0x3200, 0x33FF, ScannerClass::kCjk},
    {0x4E00, 0x9FFF, ScannerClass::kCjk},
    {0xF900, 0xFAFF, ScannerClass::kCjk},
    {0xFE30, 0xFE4F, ScannerClass::kCjk},
    {0xFF00, 0xFFEF, ScannerClass::kHalfAndFullWidth},
    {0xFFF0, 0xFFFF, ScannerClass::kSpecials},
};

// The script blocks, in rule order; the byte of block i is kScriptBlockFirst + i.
constexpr ClassRange kScriptBlocks[ScannerClass::kScriptBlockCount] = {
    {0x0250, 0x02AF, 0}, {0x0370, 0x03FF, 0}, {0x0400, 0x04FF, 0}, {0x0530, 0x058F, 0},
    {0x0590, 0x05FF, 0}, {0x0600, 0x06FF, 0}, {0x0900, 0x097F, 0}, {0x0980, 0x09FF, 0},
    {0x0A00, 0x0A7F, 0}, {0x0A80, 0x0AFF, 0}, {0x0B00, 0x0B7F, 0}, {0x0B80, 0x0BFF, 0},
    {0x0C00, 0x0C7F, 0}, {0x0C80, 0x0CFF, 0}, {0x0D00, 0x0D7F, 0}, {0x0E00, 0x0E7F, 0},
    {0x0E80, 0x0EFF, 0}, {0x0F00, 0x0FBF, 0}, {0x10A0, 0x10FF, 0}, {0x1F00, 0x1FFF, 0},
    {0x3100, 0x312F, 0}, {0x3130, 0x318F, 0}, {0xAC00, 0xD7A3, 0}, {0xFB50, 0xFDFF, 0},
    {0xFE20, 0xFE2F, 0}, {0xFE50, 0xFE6F, 0}, {0xFE70, 0xFEFF, 0}, {0xD800, 0xDFFF, 0},
    {0xE000, 0xF8FF, 0},
};

constexpr void Fill(std::array<unsigned char, 0x10000>& table, const ClassRange& range, unsigned char value) {
  for (uint32_t unit = range.first; unit <= range.last; ++unit) table[unit] = value;
}

constexpr std::array<unsigned char, 0x10000> BuildTable() {
  std::array<unsigned char, 0x10000> table{};
  for (uint32_t unit = 0; unit < 0x80; ++unit) table[unit] = static_cast<unsigned char>(unit);
  for (uint32_t unit = 0x80; unit < 0x10000; ++unit) table[unit] = ScannerClass::kOther;
  for (int block = 0; block < ScannerClass::kScriptBlockCount; ++block)
    Fill(table, kScriptBlocks[block],
         static_cast<unsigned char>(ScannerClass::kScriptBlockFirst + block));
  for (const ClassRange& range : kRanges) Fill(table, range, range.classByte);
  // U+FEFF closes the block U+FE70..U+FEFF and also opens the single-character specials.
  table[0xFEFF] = ScannerClass::kByteOrderMark;
  return table;
}

// Worked out by the compiler: a table built at run time would cost every process 16 pages.
constexpr std::array<unsigned char, 0x10000> kTable = BuildTable();

}  // namespace

unsigned char ScannerClassByte(char16_t unit) {
  return kTable[unit];
}
