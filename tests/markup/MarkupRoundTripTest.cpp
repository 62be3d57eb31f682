// Nothing is lost: the tokens of the four input stages give the document back unit for unit.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/pipeline/TokenKind.h"
#include "markup/MarkupSourceRebuilder.h"
#include "support/MarkupInputHarness.h"

namespace {

// Sends documents through the input stages as far as the sentence ender and expects the rebuilt
// text to equal the input. These samples mix well-formed pages with broken markup, stray
// references and characters outside ASCII. Each is sent once as a single word and once cut into
// short words, so that the result cannot depend on where the source splits its text. Large
// generated documents follow, and a last test stops at the tokenizer to look at one very long tag.
// The order matters: another test takes the page at index 2.
const std::u16string kDocuments[] = {
    u"",
    u"plain text\nover lines\r\n",
    u"<!DOCTYPE html>\n<html><head><title>Caf&eacute; &amp; co</title>\n"
    u"<style>p { color: red }</style><script>if (a < b && c > d) x = '</p>';</script></head>\n"
    u"<body><p class=\"intro\">Hello&nbsp;world &#8212; &#x1F600; &#145;q&#146;</p>\n"
    u"<pre><code>int a = b < c;</code></pre><!-- note -- here -->\n"
    u"<ul><li>one<li>two</ul><br><img src='a.png' alt='x > y'></body></html>\n",
    u"a < b > c <- d & e &; &#; &#x; &#0; &foo &bar\n<",
    u"<code>never <b>closed",
    u"<!-- <script> --> still a comment</script> -->after",
    u"<a href=\"x\ny\">z</a><a b--c><a-><x [y \"]\" z]>[]",
    u"&nbsp;&nbsp; &NBSP; &nbsp&nbsp\n&#160;&#xA0;",
    u"\u00E9\u4E2D\U0001F600<\u00E9>&\u00E9;",
};

std::u16string ThroughAllStages(const std::vector<std::pair<int, std::u16string>>& items) {
  MarkupInputRun run(items, MarkupStage::SentenceEnder);
  return run.Rebuilt();
}

TEST(MarkupRoundTripTest, GivesEveryDocumentBack) {
  // A fixed seed gives the same cuts in each run, so a failure can be repeated. It is declared
  // outside the loop so that the documents are cut differently.
  uint32_t seed = 12345;
  for (const std::u16string& document : kDocuments) {
    // Narrowing to char garbles characters outside Latin-1, which is harmless because this text
    // only labels a failure.
    SCOPED_TRACE(testing::PrintToString(std::string(document.begin(), document.end())));
    EXPECT_EQ(ThroughAllStages({{TokenKind::Word, document}}), document);
    // The same document in words of pseudo-random lengths.
    std::vector<std::pair<int, std::u16string>> words;
    for (std::size_t at = 0; at < document.size();) {
      seed = seed * 1103515245u + 12345u;
      // Gives lengths from 1 to 7. The first step turns the seed into 3554416254; shifted right by
      // 16 that is 54236, which 7 divides, so the first word has length 1. At the end of the
      // document substr shortens the last word.
      const std::size_t length = 1 + (seed >> 16) % 7;
      words.emplace_back(TokenKind::Word, document.substr(at, length));
      at += length;
    }
    EXPECT_EQ(ThroughAllStages(words), document);
  }
}

TEST(MarkupRoundTripTest, GivesLargeAndHostileDocumentsBack) {
  std::u16string page;
  for (int i = 0; i < 300; ++i) page += kDocuments[2];
  std::vector<std::u16string> documents = {page};
  // Repeated openers that are never closed make the stages cope with markup that stays unfinished
  // to the end of the text.
  for (const std::u16string unit : {u"<a [", u"<code>", u"&nbsp;", u"<!--", u"<- &amp; "}) {
    std::u16string document;
    for (int i = 0; i < 10000; ++i) document += unit;
    documents.push_back(document);
  }
  // Long tag bodies: a quoted value, a plain run holding unclosed tags, and both unfinished.
  const std::u16string run(100000, u'x');
  for (const std::u16string& document :
       {u"<a href=\"" + run + u"\">link</a>", u"<a b=" + run + u"<c d" + run + u">",
        u"<a href=\"" + run, u"<a b=" + run + u"<c d" + run})
    documents.push_back(document);
  // Comparing inside EXPECT_TRUE keeps a failure from printing texts of many thousands of
  // characters.
  for (const std::u16string& document : documents)
    EXPECT_TRUE(ThroughAllStages({{TokenKind::Word, document}}) == document);
}

TEST(MarkupRoundTripTest, LongTagBodiesAreOneMarkupToken) {
  const std::u16string run(100000, u'x');
  const std::u16string tag = u"<a title='" + run + u"' b=" + run + u">";
  // The text after the tag shows that the token stops at its own ">" and does not run on.
  MarkupInputRun run1({{TokenKind::Word, tag + u"link</a>"}}, MarkupStage::Tokenizer);
  ASSERT_FALSE(run1.Tokens().empty());
  const char16_t* text = nullptr;
  int length = 0;
  ASSERT_TRUE(run1.Store().GetTextAndLength(run1.Tokens().front(), &text, &length));
  EXPECT_TRUE(std::u16string(text, static_cast<std::size_t>(length)) == tag);
}

}  // namespace
