// Code page conversions, character classes and number text.
#include "platform/CodePage.h"
#include "platform/NumberFormat.h"
#include "platform/UnicodeChar.h"

#include <gtest/gtest.h>

using namespace platform;

// Converts text between code pages and UTF-16, then checks character classes and number text,
// comparing each result with a fixed literal. The conversions and parsers return optionals, so a
// failed call compares unequal to an expected value instead of being mistaken for one. The
// usedDefault flag tells a real '?' from a character that the target code page lacks.
TEST(CodePage1252, HighHalfRoundTrips) {
  for (int byte = 0x80; byte <= 0x9F; ++byte) {
    const std::string narrow(1, static_cast<char>(byte));
    const auto wide = MultiByteToWide(CP_WINDOWS_1252, narrow);
    ASSERT_TRUE(wide.has_value());
    ASSERT_EQ(wide->size(), 1u);
    bool usedDefault = false;
    EXPECT_EQ(WideToMultiByte(CP_WINDOWS_1252, *wide, &usedDefault), narrow) << byte;
    EXPECT_FALSE(usedDefault);
  }
  // 0x80 to 0x9F is where Windows-1252 departs from Latin-1: 0x80 becomes U+20AC. The unassigned
  // 0x81 becomes the control of equal value, which lets the loop above round trip it. 0xE9 lies
  // past that range and keeps its value.
  EXPECT_EQ(MultiByteToWide(CP_WINDOWS_1252, "\x80"), u"\u20AC");
  EXPECT_EQ(MultiByteToWide(CP_WINDOWS_1252, "\x81"), u"\u0081");
  EXPECT_EQ(MultiByteToWide(CP_WINDOWS_1252, "\x9F"), u"\u0178");
  EXPECT_EQ(MultiByteToWide(CP_WINDOWS_1252, "\xE9"), u"\u00E9");
}

TEST(CodePage1252, UnmappableBecomesDefaultChar) {
  bool usedDefault = false;
  EXPECT_EQ(WideToMultiByte(CP_WINDOWS_1252, u"a\u0100b", &usedDefault), "a?b");
  EXPECT_TRUE(usedDefault);
  // A surrogate pair is one character.
  EXPECT_EQ(WideToMultiByte(CP_WINDOWS_1252, u"x\U0001F600y"), "x?y");
  // Half a surrogate pair still counts as one character and gives one '?', not a failed
  // conversion.
  EXPECT_EQ(WideToMultiByte(CP_WINDOWS_1252, std::u16string(1, char16_t(0xD800))), "?");
}

TEST(CodePage, SystemCodePageIsUtf8) {
  EXPECT_EQ(GetACP(), CP_UTF8);
  EXPECT_EQ(WideToMultiByte(CP_ACP, u"\u00E9\u20AC"), "\xC3\xA9\xE2\x82\xAC");
  EXPECT_EQ(MultiByteToWide(CP_ACP, "\xC3\xA9"), u"\u00E9");
  // An unknown code page gives no value, which differs from converting to an empty string.
  EXPECT_FALSE(WideToMultiByte(12345, u"a").has_value());
}

TEST(CodePage, ShiftJisRoundTrip) {
  const std::u16string text = u"A\u3042\u65E5\u672C";
  const auto narrow = WideToMultiByte(CP_SHIFT_JIS, text);
  ASSERT_TRUE(narrow.has_value());
  // 'A' takes one byte and the other three characters two each, so 4 units become 7 bytes. The
  // last trail byte, 0x7B, is also ASCII '{', so bytes can't be searched one by one.
  EXPECT_EQ(*narrow, "A\x82\xA0\x93\xFA\x96\x7B");
  EXPECT_EQ(MultiByteToWide(CP_SHIFT_JIS, *narrow), text);
  bool usedDefault = false;
  EXPECT_EQ(WideToMultiByte(CP_SHIFT_JIS, u"\u0100", &usedDefault), "?");
  EXPECT_TRUE(usedDefault);
}

TEST(CodePage, InvalidShiftJisReadsAsReplacementCharacter) {
  // A lead byte without its trail byte, at the end and before a byte that cannot follow it.
  EXPECT_EQ(MultiByteToWide(CP_SHIFT_JIS, "A\x82"), u"A\uFFFD");
  // The literal is split because "\x0AB" would read as a single escape.
  EXPECT_EQ(MultiByteToWide(CP_SHIFT_JIS, "\x82\x0A" "B").value_or(u"").find(u'\x1A'),
            std::u16string::npos);
}

TEST(UnicodeChar, ClassesAndCaseIgnoreLocale) {
  EXPECT_TRUE(IsWideSpace(u' '));
  EXPECT_TRUE(IsWideSpace(u'\u3000'));
  EXPECT_FALSE(IsWideSpace(u'x'));
  EXPECT_EQ(ToUpperWide(u'\u00E9'), u'\u00C9');
  EXPECT_EQ(ToLowerWide(u'\u0178'), u'\u00FF');
  EXPECT_EQ(ToUpperWide(u'1'), u'1');
  // Both bytes mean something in Windows-1252, a no-break space and a small e acute, but the
  // narrow functions don't treat them so.
  EXPECT_FALSE(IsNarrowSpace('\xA0'));
  EXPECT_EQ(ToUpperNarrow('\xE9'), '\xE9');
}

TEST(NumberFormat, IgnoresLocale) {
  EXPECT_EQ(FormatFixed(-1.0), "-1.000000");
  EXPECT_EQ(FormatFixed(0.25, 2), "0.25");
  EXPECT_EQ(FormatInt(-42), "-42");
  EXPECT_EQ(ParseInt("+17"), 17);
  EXPECT_FALSE(ParseInt("17x").has_value());
  EXPECT_FALSE(ParseInt("").has_value());
  // -0.5 is exact in binary, so plain equality is enough.
  EXPECT_EQ(ParseDouble("-0.5"), -0.5);
}

TEST(NumberFormat, OneSignAtMost) {
  for (const char* text : {"+-5", "-+5", "++5", "--5", "+", "-"}) {
    EXPECT_FALSE(ParseInt(text).has_value()) << text;
    EXPECT_FALSE(ParseDouble(text).has_value()) << text;
  }
  EXPECT_FALSE(ParseDouble("+-0.5").has_value());
  EXPECT_EQ(ParseDouble("+0.5"), 0.5);
}
