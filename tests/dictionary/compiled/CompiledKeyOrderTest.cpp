// The key order of compiled dictionaries: ASCII capitals fold, every other byte is itself.
#include "dictionary/compiled/CompiledKeyOrder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int Sign(int value) { return (value > 0) - (value < 0); }

TEST(CompiledKeyOrder, WholeComparison) {
  struct Case {
    std::string a, b;
    int sign;
  };
  const Case cases[] = {
      {"Bill", "bill", 0},        {"bill", "billboard", -1}, {"billboard", "Bill", 1}, {"", "", 0},
      {"", "a", -1},              {"ab", "abc", -1},         {"b", "A", 1},            {"Z", "a", 1},
      {"[", "a", -1},             // 0x5B comes before 'a'
      {"[", "Z", -1},             // and before 'Z', which compares as 'z'
      {"\xC9", "\xE9", -1},       // bytes of 0x80 and above do not fold
      {"a\xFF", "a~", 1},         // and compare as unsigned values
      {std::string("ab\0c", 4), "ab", 0},  // a text ends at its NUL
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Sign(CompareCompiledKeys(c.a, c.b)), c.sign) << c.a << " vs " << c.b;
    EXPECT_EQ(Sign(CompareCompiledKeys(c.b, c.a)), -c.sign) << c.b << " vs " << c.a;
  }
  EXPECT_EQ(CompareCompiledKeys("b", "A"), 1);  // the difference of the folded bytes
  // "No text" (offset 0) reads as an empty view without storage.
  EXPECT_EQ(CompareCompiledKeys(std::string_view(), "a"), -1);
  EXPECT_EQ(CompareCompiledKeysOver("a", std::string_view(), 0), 0);
}

TEST(CompiledKeyOrder, ComparisonOverNBytes) {
  struct Case {
    std::string a, b;
    std::size_t n;
    int sign;
  };
  const Case cases[] = {
      {"billboard", "bill", 4, 0},   // positions from n on are not looked at
      {"BILLBOARD", "bill", 4, 0},   {"bil", "bill", 4, -1},  // a ends first: smaller
      {"bill", "bil", 4, 1},         // only b ends: a is larger
      {"bill", "bilk", 3, 0},        {"bill", "bilk", 4, 1},  {"", "", 0, 0}, {"x", "", 0, 0},
      {"apple", "b", 1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Sign(CompareCompiledKeysOver(c.a, c.b, c.n)), c.sign) << c.a << " vs " << c.b << " over " << c.n;
  }
}

TEST(CompiledKeyOrder, BeginsWith) {
  EXPECT_TRUE(CompiledKeyBeginsWith("United States", "united"));
  EXPECT_TRUE(CompiledKeyBeginsWith("anything", ""));
  EXPECT_TRUE(CompiledKeyBeginsWith("new", "NEW"));
  EXPECT_FALSE(CompiledKeyBeginsWith("new", "new york"));
  EXPECT_FALSE(CompiledKeyBeginsWith("\xC9t\xE9", "\xE9"));
}

}  // namespace
