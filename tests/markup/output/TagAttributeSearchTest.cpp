// The attribute search of the output stages: which occurrence counts and what its range covers.
#include <gtest/gtest.h>

#include <string>

#include "markup/output/TagAttributeSearch.h"

namespace {

// A row gives its expectation as text instead of offsets, and the test cuts the same text out of
// the tag to compare. An empty range is taken as a failed search, so no row can expect an
// attribute that is found with an empty range.
struct Case {
  const char* name;
  std::u16string tag;
  std::u16string attribute;
  std::u16string range;  // the text of [start, end); empty when not found
};

// Names match in either case and need a blank before them, and a tab will do. The range runs from
// the name through the closing quote, or up to the blank, bracket or end of text that ends a bare
// value. In "<p title=a b>" it is [3, 10), the seven characters "title=a".
TEST(TagAttributeSearchTest, FindsTheFirstValidOccurrence) {
  const Case cases[] = {
      {"double-quoted value", u"<img src=\"a.gif\" alt=\"x\">", u"SRC", u"src=\"a.gif\""},
      {"single-quoted value", u"<p\ttitle='x y'>", u"TITLE", u"title='x y'"},
      {"blanks around the equals sign", u"<IMG ALT = \"x\">", u"alt", u"ALT = \"x\""},
      {"unclosed quote runs to the end", u"<img alt=\"x>", u"ALT", u"alt=\"x>"},
      {"bare value ends at a blank", u"<p title=a b>", u"TITLE", u"title=a"},
      {"bare value ends at the end", u"<p title=a", u"TITLE", u"title=a"},
      {"no value", u"<input checked>", u"CHECKED", u"checked"},
      {"equals sign before the bracket", u"<p title=>", u"TITLE", u"title="},
      {"equals sign at the end", u"<p title=", u"TITLE", u"title="},
      {"a longer name is passed over", u"<p titlex=\"a\" title=\"b\">", u"TITLE", u"title=\"b\""},
      {"no blank before the name", u"<p xtitle=\"a\">", u"TITLE", u""},
      {"the name ends the text", u"<p title", u"TITLE", u""},
      {"the tag name is not an attribute", u"<title>", u"TITLE", u""},
      {"empty name", u"<p a=b>", u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::size_t start = 0;
    std::size_t end = 0;
    const bool found = FindTagAttribute(c.tag, c.attribute, &start, &end);
    // The offsets are checked only after a successful search; the test asks nothing of them
    // otherwise.
    EXPECT_EQ(found, !c.range.empty());
    if (found) {
      EXPECT_EQ(c.tag.substr(start, end - start), c.range);
    }
  }
}

// Unlike the range above, the result here is the value alone, without name or quotes, as a start
// and a length: "<base href=h>" gives 11 and 1. An attribute without a value still counts as
// found, with length 0, which is why each row carries its own flag.
TEST(TagAttributeSearchTest, FindsAttributeValues) {
  struct ValueCase {
    const char* name;
    std::u16string tag;
    bool found;
    std::u16string value;
  };
  const ValueCase cases[] = {
      {"double quotes", u"<BASE HREF=\"http://a/\">", true, u"http://a/"},
      {"single quotes, name in lower case", u"<base target=x href='h'>", true, u"h"},
      {"blanks around the equals sign", u"<base href = h >", true, u"h"},
      {"bare value", u"<base href=h>", true, u"h"},
      {"without a value", u"<base href target=x>", true, u""},
      {"unclosed quote runs to the end", u"<base href=\"h>", true, u"h>"},
      {"a longer name is not it", u"<base hrefx=h>", false, u""},
      {"nothing after the bracket", u"<base target=x> href=h", false, u""},
      {"no blank", u"<base>", false, u""},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::size_t start = 0;
    std::size_t length = 0;
    EXPECT_EQ(FindMarkupAttributeValue(c.tag, u"HREF", &start, &length), c.found);
    if (c.found) {
      EXPECT_EQ(c.tag.substr(start, length), c.value);
    }
  }
}

TEST(TagAttributeSearchTest, CharacterSets) {
  EXPECT_TRUE(IsCharInSet(u"a b", 1, u" \t"));
  EXPECT_FALSE(IsCharInSet(u"a b", 0, u" \t"));
  // An index past the end is a legal question, answered with false.
  EXPECT_FALSE(IsCharInSet(u"a", 5, u" \t"));
  EXPECT_EQ(SkipCharsInSet(u"  \tx", 0, u" \t"), 3u);
  // When every character is in the set there is no position to return, so the result is npos, as
  // it is for a start beyond the text.
  EXPECT_EQ(SkipCharsInSet(u"  ", 0, u" "), std::u16string_view::npos);
  EXPECT_EQ(SkipCharsInSet(u"x", 4, u" "), std::u16string_view::npos);
}

}  // namespace
