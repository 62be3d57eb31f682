// Identity and order of learning keys by their joined text.
#include "dictionary/learning/LearningKey.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(LearningKey, JoinsItsFieldsWithSlashes) {
  EXPECT_EQ((LearningKey{u"run", u"VT07/", u"-5"}.Joined()), u"run/VT07//-5");
  EXPECT_EQ((LearningKey{}.Joined()), u"//");
}

TEST(LearningKey, KeysWithEqualJoinedTextsAreOneKey) {
  const LearningKey first{u"a/b", u"c", u"1"};
  const LearningKey second{u"a", u"b/c", u"1"};
  EXPECT_TRUE(first == second);
  EXPECT_FALSE(first < second);
  EXPECT_FALSE(second < first);

  LearningWeights weights;
  weights[first] = 0.5f;
  weights.insert_or_assign(second, -1.0f);
  ASSERT_EQ(weights.size(), 1u);
  EXPECT_EQ(weights.begin()->second, -1.0f);
}

// The order that avoids building texts must agree with comparing the built texts.
TEST(LearningKey, OrderIsThatOfTheJoinedTexts) {
  const std::vector<LearningKey> keys = {
      {u"", u"", u""},
      {u"a", u"", u""},
      {u"a", u"b", u"1"},
      {u"a", u"b", u"12"},
      {u"a/b", u"", u"1"},
      {u"a", u"/b", u"1"},
      {u"a0", u"b", u"1"},  // "/" sorts before "0"
      {u"ab", u"", u"1"},
      {u"\u7FFF", u"x", u"1"},
      {u"\u8000", u"x", u"1"},  // units compare unsigned
      {u"\uFFFF", u"x", u"1"},
      {u"\U0001F600", u"x", u"1"},  // a surrogate pair compares by its units
      {u"run", u"\u0156\u0175", u"-5"},
      {u"run", u"\u0156\u0175", u"0"},
  };
  for (const LearningKey& left : keys) {
    for (const LearningKey& right : keys) {
      const std::u16string a = left.Joined();
      const std::u16string b = right.Joined();
      EXPECT_EQ(left < right, a < b)
          << "keys " << &left - keys.data() << " and " << &right - keys.data();
      EXPECT_EQ(left == right, a == b);
    }
  }
}

}  // namespace
