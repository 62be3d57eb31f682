// Making a META tag's character-set declaration name the character set of the output.
#include "markup/output/CharsetDeclaration.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// NameCharsetInMetaTag edits the tag in place and returns whether it declares a character set, not
// whether it was changed. Just the name is exchanged; quotes, blanks, line ends and attribute
// order stay.
TEST(CharsetDeclarationTest, TheDeclaredNameIsReplacedWhereItStands) {
  struct Case {
    std::u16string tag;
    std::u16string expected;
    bool declares;
  };
  // UTF-8 stays in capitals because it already names the wanted set, and the result is still true.
  // An unquoted value ends before the slash of the tag end. A bare charset attribute receives a
  // value. An unquoted content value gains quotes when the set is added, as it then holds a blank.
  // A charset inside content counts only beside an http-equiv of Content-Type, so the author tag
  // is left alone.
  const Case cases[] = {
      {u"<meta charset=\"ISO-8859-1\">", u"<meta charset=\"utf-8\">", true},
      {u"<meta charset=\"UTF-8\" />", u"<meta charset=\"UTF-8\" />", true},
      {u"<meta charset=iso-8859-1/>", u"<meta charset=utf-8/>", true},
      {u"<meta charset>", u"<meta charset=utf-8>", true},
      {u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-1\" />",
       u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />", true},
      {u"<META\nHTTP-EQUIV=\"Content-Type\"\nCONTENT=\"text/html;charset = latin1 \">",
       u"<META\nHTTP-EQUIV=\"Content-Type\"\nCONTENT=\"text/html;charset = utf-8 \">", true},
      {u"<meta content='text/html; charset=windows-1252' http-equiv='content-type'>",
       u"<meta content='text/html; charset=utf-8' http-equiv='content-type'>", true},
      // A content type without a character set gets one.
      {u"<meta http-equiv=\"Content-Type\" content=\"text/html\">",
       u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">", true},
      {u"<meta http-equiv=Content-Type content=text/html>",
       u"<meta http-equiv=Content-Type content=\"text/html; charset=utf-8\">", true},
      // Not a declaration: left alone.
      {u"<meta http-equiv=\"Content-Type\">", u"<meta http-equiv=\"Content-Type\">", false},
      {u"<meta name=\"author\" content=\"charset=x\">", u"<meta name=\"author\" content=\"charset=x\">",
       false},
      {u"<meta http-equiv=\"refresh\" content=\"5\">", u"<meta http-equiv=\"refresh\" content=\"5\">",
       false},
  };
  for (const Case& c : cases) {
    // Narrowing unit by unit is enough for the trace, since the tags consist of ASCII characters.
    SCOPED_TRACE(std::string(c.tag.begin(), c.tag.end()));
    // The function changes its argument, so it works on a copy and the table row stays as written.
    std::u16string tag = c.tag;
    EXPECT_EQ(NameCharsetInMetaTag(tag, u"utf-8"), c.declares);
    EXPECT_TRUE(tag == c.expected) << std::string(tag.begin(), tag.end());
  }
}

// Works like the META case for the encoding of an XML declaration, but the wanted character set
// varies by row, because a missing encoding is treated differently for UTF-8 than for other sets.
TEST(CharsetDeclarationTest, AnXmlDeclarationNamesTheEncodingOfTheOutput) {
  struct Case {
    std::u16string declaration;
    std::u16string charset;
    std::u16string expected;
    bool declares;
  };
  // The kind of quote and the blanks around the equals sign are kept, and a name that differs from
  // the wanted one in case alone is not rewritten. The result is true for a declaration that needs
  // no change and false for an opener that breaks off before its end.
  const Case cases[] = {
      {u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", u"utf-8",
       u"<?xml version=\"1.0\" encoding=\"utf-8\"?>", true},
      {u"<?XML version='1.0' encoding='windows-1252' standalone='yes' ?>", u"utf-8",
       u"<?XML version='1.0' encoding='utf-8' standalone='yes' ?>", true},
      {u"<?xml\n  version=\"1.0\"\n  encoding = \"UTF-8\"?>", u"utf-8",
       u"<?xml\n  version=\"1.0\"\n  encoding = \"UTF-8\"?>", true},
      // Without an encoding the declaration means UTF-8; another character set is written in,
      // after the version and before anything else.
      {u"<?xml version=\"1.0\"?>", u"utf-8", u"<?xml version=\"1.0\"?>", true},
      {u"<?xml version=\"1.0\" standalone=\"no\"?>", u"windows-1252",
       u"<?xml version=\"1.0\" encoding=\"windows-1252\" standalone=\"no\"?>", true},
      // Other processing instructions, and a name that only begins like it, are not it.
      {u"<?xml-stylesheet href=\"a.css\" encoding=\"x\"?>", u"utf-8",
       u"<?xml-stylesheet href=\"a.css\" encoding=\"x\"?>", false},
      {u"<?php echo 1; ?>", u"utf-8", u"<?php echo 1; ?>", false},
      {u"<?xml", u"utf-8", u"<?xml", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.declaration.begin(), c.declaration.end()));
    std::u16string declaration = c.declaration;
    // The result and the text are checked separately, since a true result can go with an unchanged
    // declaration.
    EXPECT_EQ(NameEncodingInXmlDeclaration(declaration, c.charset), c.declares);
    EXPECT_TRUE(declaration == c.expected) << std::string(declaration.begin(), declaration.end());
  }
}

}  // namespace
