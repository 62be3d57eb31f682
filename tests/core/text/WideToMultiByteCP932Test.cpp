// Code page 932 narrowing.
#include "core/text/WideToMultiByteCP932.h"

#include <gtest/gtest.h>

namespace {

// Checks narrowing to code page 932: ASCII stays as it is, U+65E5 takes two bytes, and a null
// pointer gives an empty string.
TEST(WideToMultiByteCP932, ConvertsWithShiftJis) {
  EXPECT_EQ(WideToMultiByteCP932(u"give up"), "give up");
  EXPECT_EQ(WideToMultiByteCP932(u"\u65E5"), "\x93\xFA");
  EXPECT_EQ(WideToMultiByteCP932(u"\u00E9"), "?") << "a character the code page lacks";
  EXPECT_EQ(WideToMultiByteCP932(nullptr), "");
}

}  // namespace
