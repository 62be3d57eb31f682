// The table-independent queries of the markup tag table, over the test table.
#include "markup/MarkupTags.h"

#include <gtest/gtest.h>

#include "support/FakeMarkupTags.h"

TEST(MarkupTagsTest, TagNameIsComparesTheClassifiedNameWithoutAsciiCase) {
  FakeMarkupTags tags;
  EXPECT_TRUE(MarkupTags::TagNameIs(tags, u"<pre class=x>", u"PRE"));
  EXPECT_TRUE(MarkupTags::TagNameIs(tags, u"</Pre>", u"PRE"));
  EXPECT_FALSE(MarkupTags::TagNameIs(tags, u"<PREFIX>", u"PRE"));
  EXPECT_FALSE(MarkupTags::TagNameIs(tags, u"<P>", u"PRE"));
  // Text that is no markup names no tag, and neither does a missing text.
  EXPECT_FALSE(MarkupTags::TagNameIs(tags, u"PRE", u"PRE"));
  EXPECT_FALSE(MarkupTags::TagNameIs(tags, nullptr, u"PRE"));
}

TEST(MarkupTagsTest, ZeroTerminatedClassificationPassesTheWholeText) {
  FakeMarkupTags tags;
  std::u16string name;
  int type = -1;
  ASSERT_TRUE(tags.ClassifyMarkup(u"</TD >", &name, &type));
  EXPECT_EQ(name, u"TD");
  EXPECT_EQ(type, MarkupType::EndTag);
  EXPECT_FALSE(tags.ClassifyMarkup(u"<", &name, &type));
}
