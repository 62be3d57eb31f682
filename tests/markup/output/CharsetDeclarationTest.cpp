// Making a META tag's character-set declaration name the character set of the output.
#include "markup/output/CharsetDeclaration.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CharsetDeclarationTest, TheDeclaredNameIsReplacedWhereItStands) {
  struct Case {
    std::u16string tag;
    std::u16string expected;
    bool declares;
  };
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
    SCOPED_TRACE(std::string(c.tag.begin(), c.tag.end()));
    std::u16string tag = c.tag;
    EXPECT_EQ(NameCharsetInMetaTag(tag, u"utf-8"), c.declares);
    EXPECT_TRUE(tag == c.expected) << std::string(tag.begin(), tag.end());
  }
}

}  // namespace
