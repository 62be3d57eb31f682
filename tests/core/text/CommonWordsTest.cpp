// The common-word list and the lookups over it.
#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "core/text/CommonWords.h"
#include "core/text/StringUtilities.h"

namespace {

// Checks the list of common words itself and then the two lookups that answer whether a word is in
// it. The narrow lookup matches whole words without regard to ASCII case, and the wide one gives
// the same kind of answer for UTF-16 text.
TEST(CommonWords, TableIsTranscribedInOrder) {
  const auto words = CommonWords();
  // An ASSERT, because the lines below index into the list.
  ASSERT_EQ(words.size(), 277u);
  EXPECT_EQ(words.front(), "the");
  EXPECT_EQ(words[1], "of");
  EXPECT_EQ(words[4], "and");
  EXPECT_EQ(words[43], "mr");
  EXPECT_EQ(words.back(), "oughtn");
  std::set<std::string_view> seen;
  for (const std::string_view word : words) {
    // insert reports false in second when the word is already in the set.
    EXPECT_TRUE(seen.insert(word).second) << "listed twice: " << word;
    for (const char c : word) EXPECT_TRUE(c >= 'a' && c <= 'z') << "not lower-case: " << word;
  }
}

// "th" and "thee" lie on either side of "the", so neither a prefix nor a longer word counts as a
// match.
TEST(CommonWords, LookupIgnoresAsciiCaseOnly) {
  struct Case {
    std::string_view word;
    bool common;
  };
  const Case cases[] = {
      {"The", true},    {"DON", true},   {"don", true}, {"oughtn", true}, {"Yesterday", true},
      {"don't", false},  // the list holds the stem, not the contraction
      {"th", false},    {"thee", false}, {"", false},   {"Paris", false}, {"\xC9t\xE9", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsCommonWord(c.word), c.common) << c.word;
}

TEST(CommonWords, WideLookupNarrowsTheWord) {
  EXPECT_TRUE(IsCommonWordWide(u"The"));
  EXPECT_TRUE(IsCommonWordWide(u"MUSTN"));
  EXPECT_FALSE(IsCommonWordWide(u"don't"));
  EXPECT_FALSE(IsCommonWordWide(u"don\u2019t"));
  EXPECT_FALSE(IsCommonWordWide(u"th\u00E9"));
  EXPECT_FALSE(IsCommonWordWide(u"\u0442he"));  // Cyrillic te narrows to "?"
  // Null is accepted and counts as not common.
  EXPECT_FALSE(IsCommonWordWide(nullptr));
}

}  // namespace
