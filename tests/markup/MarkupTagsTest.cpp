// The table-independent queries of the markup tag table, over the test table.
#include "markup/MarkupTags.h"

#include <gtest/gtest.h>

#include "support/FakeMarkupTags.h"
#include "support/MarkupTablesDump.h"

// Checks what the base class answers without a real scheme: comparing tag names, classifying a
// zero-terminated text, and copying and merging tables. The table tests fill small tables through
// the Add methods and compare the text of DumpMarkupTables, so the order of its entries is part of
// the expectation.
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
  // This overload takes no length. The blank before the closing bracket does not become part of
  // the name.
  ASSERT_TRUE(tags.ClassifyMarkup(u"</TD >", &name, &type));
  EXPECT_EQ(name, u"TD");
  EXPECT_EQ(type, MarkupType::EndTag);
  EXPECT_FALSE(tags.ClassifyMarkup(u"<", &name, &type));
}

TEST(MarkupTagsTest, CopiesKeepTheirOwnTables) {
  FakeMarkupTags original;
  original.AddTagRecord(u"A", MarkupTagRecord{});
  original.AddCharRef(u'a', u"a");
  // The copy is taken once A and the reference are in place. Entries added afterwards on either
  // side must show up on that side alone.
  FakeMarkupTags copy(original);
  copy.AddTagRecord(u"B", MarkupTagRecord{});
  copy.AddPreservedCharRef(u"a");
  original.AddGlobalTranslateAttribute(u"TITLE");
  EXPECT_EQ(DumpMarkupTables(original), "tag A | ref 0061 a | translate TITLE");
  EXPECT_EQ(DumpMarkupTables(copy), "tag A | tag B | ref 0061 a | preserve a");
}

TEST(MarkupTagsTest, AssignAddsOnlyMissingEntries) {
  MarkupTagRecord breaking;
  breaking.flags.breaking = true;
  FakeMarkupTags source;
  source.AddTagRecord(u"A", breaking);
  source.AddTagRecord(u"B", breaking);
  source.AddCharRef(u'x', u"second");
  FakeMarkupTags target;
  target.AddTagRecord(u"A", MarkupTagRecord{});
  target.AddCharRef(u'x', u"first");
  // A and x exist in the target, so its plain A and its "first" stay; B is new and brings its
  // breaking flag along.
  target.Assign(source);
  EXPECT_EQ(DumpMarkupTables(target), "tag A | tag B BREAKING | ref 0078 first");
  target.Assign(target);
  EXPECT_EQ(DumpMarkupTables(target), "tag A | tag B BREAKING | ref 0078 first");
  // Adding under a key that is already there reports false.
  EXPECT_FALSE(target.AddTagRecord(u"B", MarkupTagRecord{}));
  EXPECT_FALSE(target.AddCharRef(u'x', u"third"));
}
