// Ordered sets of UTF-16 strings built from static arrays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/StringSet.h"

namespace {

TEST(StringSet, FromArrayOrdersByCodeUnits) {
  const char16_t* const words[] = {u"b",          u"\uFFFD", u"a",    u"B",
                                   u"\U0001F600", u"b",      nullptr, u"after the end"};
  const StringSet set = StringSet::FromArray(words);
  // A surrogate (0xD83D) sorts before U+FFFD: the order is by code unit, not by code point.
  const std::vector<std::u16string> expected = {u"B", u"a", u"b", u"\U0001F600", u"\uFFFD"};
  EXPECT_EQ(std::vector<std::u16string>(set.begin(), set.end()), expected);
}

TEST(StringSet, EmptyArrays) {
  const char16_t* const empty[] = {nullptr, u"ignored"};
  EXPECT_TRUE(StringSet::FromArray(empty).empty());
  EXPECT_TRUE(StringSet::FromArray(nullptr).empty());
}

}  // namespace
