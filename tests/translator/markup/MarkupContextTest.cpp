// The start tags still open at the end of an HTML or SGML text, found by running the markup front
// end of a translation over it.
#include "translator/markup/MarkupContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/files/FileException.h"
#include "core/pipeline/TokenKind.h"
#include "support/PipelineSpies.h"
#include "tests/support/MarkupStateHarness.h"

namespace {

using Strings = std::vector<std::u16string>;

// Feeds the whole document as one word token, so splitting it into tags and text is left to the
// front end under test. The result is flattened into one string with each entry in brackets.
std::string ContextOf(const std::u16string& document, const Strings& initial = {},
                      bool htmlScheme = true) {
  CallLog log;
  ListSource source("source", &log, {{TokenKind::Word, document}});
  const Strings context =
      htmlScheme ? BuildMarkupContextWithHTMLScheme(&source, DecorePrefs{}, "unused", nullptr, initial)
                 : BuildMarkupContext(&source, DecorePrefs{}, "", nullptr, initial);
  return BracketedStrings(context);
}

TEST(MarkupContextTest, TheStartTagsOpenAtTheEndOfTheTextOutermostFirst) {
  struct Case {
    const char* name;
    std::u16string document;
    Strings initial;
    std::string context;
  };
  // A context that is not empty ends with an empty string, printed as "[]", while a text with
  // nothing open gives no entries at all. Start contexts carry the same ending. Tags keep their
  // attributes as written, and the "<" within the code element opens no tag.
  const Case cases[] = {
      {"inside a paragraph", u"<html><body><p class=x>Some text.\nMore", {},
       "[<html>][<body>][<p class=x>][]"},
      {"a start tag last", u"<p>Text <B>", {}, "[<p>][<B>][]"},
      {"an empty element last", u"<p>Text<br>", {}, "[<p>][<br>][]"},
      {"everything closed", u"<p>One.</p>\n", {}, ""},
      {"a start context closed by the text", u"end.</p><div>Next", {u"<body>", u"<p>", u""},
       "[<body>][<div>][]"},
      {"references and no-translate code", u"<p>caf&eacute; <code>x<y</code> &amp; more", {},
       "[<p>][]"},
      {"nothing", u"", {}, ""},
      {"only a start context", u"", {u"<p>", u"<b>", u""}, "[<p>][<b>][]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ContextOf(c.document, c.initial), c.context);
  }
}

TEST(MarkupContextTest, ThePiecesOfADocumentCarryTheirContextOnward) {
  const std::u16string pieces[] = {u"<html><body><p>First", u" piece.</p><table><tr><td>Cell",
                                   u"</td></tr></table><p>Last"};
  Strings context;
  std::vector<std::string> seen;
  for (const std::u16string& piece : pieces) {
    CallLog log;
    ListSource source("source", &log, {{TokenKind::Word, piece}});
    // The result goes back in as the next start context, ending included. The source and log are
    // new for each piece, so this list is all that is carried over: the second piece can close a
    // paragraph opened in the first.
    context = BuildMarkupContextWithHTMLScheme(&source, DecorePrefs{}, "", nullptr, context);
    seen.push_back(BracketedStrings(context));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"[<html>][<body>][<p>][]",
                                            "[<html>][<body>][<table>][<tr>][<td>][]",
                                            "[<html>][<body>][<p>][]"}));
}

TEST(MarkupContextTest, WithoutASchemeTagsMayContainAnythingAndEndTagsStillMatchByName) {
  // Without a scheme the second paragraph nests in the first, so both stay open. Under the HTML
  // scheme, on the next line, it closes the first and only one remains.
  EXPECT_EQ(ContextOf(u"<p>one<p>two", {}, /*htmlScheme=*/false), "[<p>][<p>][]");
  EXPECT_EQ(ContextOf(u"<p>one<p>two"), "[<p>][]");
  EXPECT_EQ(ContextOf(u"<x><y>a</y>b", {}, /*htmlScheme=*/false), "[<x>][]");
}

TEST(MarkupContextTest, AMissingSchemeFileReachesTheCaller) {
  CallLog log;
  ListSource source("source", &log, {{TokenKind::Word, u"<p>x"}});
  // The builder must let the exception through rather than return an empty context, which would
  // look like a text with every tag closed.
  EXPECT_THROW(BuildMarkupContext(&source, DecorePrefs{}, "file:///nonexistent/dir/none.scheme",
                                  nullptr, {}),
               FileNotFoundException);
}

}  // namespace
