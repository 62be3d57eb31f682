// Name checking, escaping and tag building of the XML writer base.
#include "core/xml/XMLCreatorHelper.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Compares the strings the writer base returns with literal markup. The empty subclass adds no
// behaviour, so most tests see the base's own defaults. They start with the name and escape
// functions and go on to the tag builders, which combine the two. The last test overrides the name
// check to show that the builders call it virtually.
class Creator final : public XMLCreatorHelper {};

struct TextCase {
  std::u16string input;
  std::u16string expected;
};

// A leading slash is kept, because end tags are built from names like /Entry, and the unit after
// it counts as the first. A first unit that is not a letter becomes X; a later one that is neither
// letter, digit nor hyphen becomes a hyphen. So //a gives /Xa: the first slash stays and the
// second stands where a letter must.
TEST(XMLCreatorHelper, CheckNameKeepsLengthAndReplacesUnfitUnits) {
  const TextCase cases[] = {
      {u"", u""},
      {u"Entry", u"Entry"},
      {u"1abc", u"Xabc"},
      {u"_x", u"Xx"},
      {u"a b_c", u"a-b-c"},
      {u"ns:name.part", u"ns-name-part"},
      {u"I-3", u"I-3"},
      {u"x12", u"x12"},
      {u"/Entry", u"/Entry"},
      {u"/9a", u"/Xa"},
      {u"/", u"/"},
      {u"//a", u"/Xa"},
      {u"a/b", u"a-b"},
      {u"\u00E9t\u00E9 \u00F1", u"\u00E9t\u00E9-\u00F1"},
      {u"\u4E2D\u6587", u"\u4E2D\u6587"},
      {u"a\u0663", u"a\u0663"},  // a decimal digit of another script
  };
  Creator creator;
  for (const auto& c : cases) {
    EXPECT_EQ(creator.CheckName(c.input), c.expected)
        << "input of " << c.input.size() << " units, first "
        << int(c.input.empty() ? 0 : c.input[0]);
  }
}

// Escaping does not recognise text that is already escaped: &amp; comes out as &amp;amp;, so a
// value must go through it once only. Line breaks and tabs pass unchanged in attributes too.
TEST(XMLCreatorHelper, EscapeTextReplacesExactlyTheFiveSpecialCharacters) {
  const TextCase cases[] = {
      {u"", u""},
      {u"plain text", u"plain text"},
      {u"&<>'\"", u"&amp;&lt;&gt;&apos;&quot;"},
      {u"a&b<c>d'e\"f", u"a&amp;b&lt;c&gt;d&apos;e&quot;f"},
      {u"&amp;", u"&amp;amp;"},
      {u"line\r\nbreak\ttab", u"line\r\nbreak\ttab"},
      {u"\u00F1and\u00FA \U0001F600", u"\u00F1and\u00FA \U0001F600"},
  };
  Creator creator;
  for (const auto& c : cases) {
    EXPECT_EQ(creator.EscapeText(c.input), c.expected);
    EXPECT_EQ(creator.EscapeAttribute(c.input), c.expected);
  }
}

TEST(XMLCreatorHelper, WriteIndentRepeatsTabs) {
  Creator creator;
  EXPECT_EQ(creator.WriteIndent(0), u"");
  EXPECT_EQ(creator.WriteIndent(1), u"\t");
  EXPECT_EQ(creator.WriteIndent(3), u"\t\t\t");
}

TEST(XMLCreatorHelper, TagsCheckNamesAndEscapeValues) {
  Creator creator;
  EXPECT_EQ(creator.WriteStartTag(u"Entry"), u"<Entry>");
  EXPECT_EQ(creator.WriteStartTag(u"/Entry"), u"</Entry>");
  EXPECT_EQ(creator.WriteStartTag(u"my entry"), u"<my-entry>");
  EXPECT_EQ(creator.WriteStartTagAttribute(u"Root", u"version", u"1.0"), u"<Root version=\"1.0\">");
  EXPECT_EQ(creator.WriteStartTagAttribute(u"1 root", u"a b", u"x\"<y"),
            u"<X-root a-b=\"x&quot;&lt;y\">");
}

TEST(XMLCreatorHelper, WriteStartTagAttributesOrdersByCodeUnits) {
  Creator creator;
  EXPECT_EQ(creator.WriteStartTagAttributes(u"Lang", {}), creator.WriteStartTag(u"Lang"));

  // The map sorts its keys by UTF-16 unit, so Z (5A) comes before a (61) and b (62), and U+00E9
  // comes last, whatever order they are listed in here.
  const std::map<std::u16string, std::u16string> attributes = {
      {u"b", u"2"}, {u"\u00E9", u"&"}, {u"a", u"1"}, {u"Z", u"'"}};
  EXPECT_EQ(creator.WriteStartTagAttributes(u"Lang", attributes),
            u"<Lang Z=\"&apos;\" a=\"1\" b=\"2\" \u00E9=\"&amp;\">");
}

TEST(XMLCreatorHelper, WriteTextElementUsesTheCheckedNameInBothTags) {
  Creator creator;
  EXPECT_EQ(creator.WriteTextElement(u"SourceText", u"a<b & c"),
            u"<SourceText>a&lt;b &amp; c</SourceText>");
  // Empty text still gives a start and an end tag, not the short form with a closing slash.
  EXPECT_EQ(creator.WriteTextElement(u"3rd form", u""), u"<Xrd-form></Xrd-form>");
}

// An exporter that changes one piece sees the change wherever the base builds with it.
TEST(XMLCreatorHelper, BuildersGoThroughTheVirtualPieces) {
  class Upper final : public XMLCreatorHelper {
   public:
    // The N lands before the whole argument. The end tag N/a therefore shows that the builder
    // passes the name with its slash, /a, through this function.
    std::u16string CheckName(std::u16string_view name) override {
      return u"N" + std::u16string(name);
    }
  };
  Upper creator;
  EXPECT_EQ(creator.WriteTextElement(u"a", u"t"), u"<Na>t<N/a>");
}

}  // namespace
