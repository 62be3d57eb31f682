// Splitting start tags into name and attributes, and writing them back.
#include "markup/ParsedMarkupTag.h"

#include <gtest/gtest.h>

#include <string>

#include "support/MarkupTablesDump.h"

namespace {

// "NAME | ATTRIBUTE=value | ..."
std::string Dump(const ParsedMarkupTag& tag) {
  // The name is printed as the parser stored it, so the expectations also show that it was put in
  // upper case.
  std::string dump = DumpUtf8(tag.name);
  // Attributes come out in the order of the container, sorted by name and not as written: CONTENT
  // is listed before HTTP-EQUIV.
  for (const auto& [attribute, value] : tag.attributes) {
    dump += " | " + DumpUtf8(attribute) + "=" + DumpUtf8(value);
  }
  return dump;
}

TEST(ParsedMarkupTagTest, SplitsStartTags) {
  struct Case {
    std::u16string text;
    std::string parsed;
  };
  // Values keep their quotes. Of a repeated attribute the first value stays, so X=1 x=2 gives X=1.
  // A word without an equals sign takes the following word as its value, which turns B C into B=C.
  // An unclosed quote runs to the end of the text and takes the bracket with it.
  const Case cases[] = {
      {u"<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=iso-8859-1\">",
       "META | CONTENT=\"text/html; charset=iso-8859-1\" | HTTP-EQUIV=\"Content-Type\""},
      {u"<a href = \"x.html\">", "A | HREF=\"x.html\""},
      {u"<img src='a b.png' alt=Logo>", "IMG | ALT=Logo | SRC='a b.png'"},
      {u"<input checked>", "INPUT | CHECKED="},
      {u"<A B C>", "A | B=C"},
      {u"<A X=1 x=2>", "A | X=1"},
      {u"<A T=\"open>", "A | T=\"open>"},
      {u"<A X=>", "A | X="},
      {u"<A X=\t>", "A | X=\t"},
      {u" \n<meta a=b>", "META | A=b"},
      // A tag without attributes keeps its ">" in the name.
      {u"<BR>", "BR>"},
      {u"<P >", "P"},
      {u"<TD\tALIGN=left>", "TD | ALIGN=left"},
      {u"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Dump(ParsedMarkupTag(c.text)), c.parsed) << DumpUtf8(c.text);
  }
}

TEST(ParsedMarkupTagTest, WritesAttributesBackInNameOrder) {
  EXPECT_EQ(ParsedMarkupTag(u"<meta http-equiv=\"Content-Type\" content=\"text/html\">").ToMarkup(),
            u"<META CONTENT=\"text/html\" HTTP-EQUIV=\"Content-Type\">");
  // Runs of blanks shrink to one and those around the equals sign go, while the value keeps the
  // quoting it had.
  EXPECT_EQ(ParsedMarkupTag(u"<a  href = 'x'   title=y>").ToMarkup(), u"<A HREF='x' TITLE=y>");

  ParsedMarkupTag tag(u"<META CONTENT=\"text/html; charset=x\">");
  // A replacement value must bring its own quotes, since ToMarkup writes the stored value as it
  // is.
  tag.attributes[u"CONTENT"] = u"\"text/html; charset=utf-8\"";
  EXPECT_EQ(tag.ToMarkup(), u"<META CONTENT=\"text/html; charset=utf-8\">");
}

}  // namespace
