// Narrowing and widening of engine text.
#include "core/text/WideNarrow.h"

#include <gtest/gtest.h>

// Checks the conversions between UTF-16 and code page 1252 in both directions, with null input,
// characters the page lacks and text that stops at its first zero unit.
TEST(WideNarrow, NarrowsWithCodePage1252) {
  EXPECT_EQ(WideToNarrowString(nullptr), "");
  EXPECT_EQ(WideToNarrowString(u"caf\u00E9 \u20AC"), "caf\xE9 \x80");
  EXPECT_EQ(WideToNarrowString(u"a\u4E00b"), "a?b");
  // The surrogate pair counts as one character and gives one question mark, not two.
  EXPECT_EQ(WideToNarrowString(u"x\U0001F600"), "x?");
}

TEST(WideNarrow, WidensWithCodePage1252) {
  EXPECT_EQ(NarrowToWideString(nullptr), u"");
  EXPECT_EQ(NarrowToWideString("\x80uro \xF1"), u"\u20ACuro \u00F1");
  const char16_t withZero[] = u"ab\0cd";
  EXPECT_EQ(WideToNarrowString(withZero), "ab");
}
