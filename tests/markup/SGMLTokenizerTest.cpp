// The markup scanner and tokenizer: token tables, splits of the input, long and hostile markup,
// and scanner failures.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/pipeline/TokenKind.h"
#include "markup/MarkupScanError.h"
#include "markup/SGMLTokenizer.h"
#include "support/MarkupInputHarness.h"

namespace {

using Items = std::vector<std::pair<int, std::u16string>>;

// Runs the items through the input chain up to the tokenizer and returns its tokens as one line.
// Units that would not print, such as a line feed, appear as escapes like \x0A.
std::string TokenizerDump(const Items& items) {
  MarkupInputRun run(items, MarkupStage::Tokenizer);
  return run.Dump();
}

struct Case {
  const char* name;
  std::u16string document;
  std::string tokens;
};

// Characters of plain text become words of one unit each, while a piece of markup stays whole as
// one token. Joined again, the texts give the document back; the token breaks beside breaking tags
// carry no text.
TEST(SGMLTokenizerTest, CutsDocumentsIntoMarkupAndCharacters) {
  // A line feed after a start tag or before an end tag belongs to the tag, a carriage return does
  // not. A less-than that finds no end falls back to single characters. Script content stays
  // inside the start tag token, and nested script tags are counted: in "nested script" the depth
  // goes 1, 2 at the inner start tag, 1 at the first end tag and 0 at the second, which becomes
  // the EndTag token.
  const Case cases[] = {
      {"plain text", u"ab c", "Word:a|Word:b|Word: |Word:c"},
      {"line end after a start tag", u"<b>\nx", "StartTag:<b>\\x0A|Word:x"},
      {"line end before an end tag", u"x\n</b>", "Word:x|EndTag:\\x0A</b>"},
      {"carriage return stays text", u"<b>\r\n", "StartTag:<b>|Word:\\x0D|Word:\\x0A"},
      {"quoted greater-than", u"<a title=\">\">x", "StartTag:<a title=\">\">|Word:x"},
      {"single-quoted greater-than", u"<a t='>'>x", "StartTag:<a t='>'>|Word:x"},
      {"quoted value over a line end", u"<a t=\"x\ny\">z", "StartTag:<a t=\"x\\x0Ay\">|Word:z"},
      {"double hyphen, loose join", u"<a b--c>", "StartTag:<a b--c>"},
      {"hyphen before the end, loose join", u"<a->", "StartTag:<a->"},
      {"loose end tag", u"</a-->", "EndTag:</a-->"},
      {"less-than and greater-than in text", u"a < b > c",
       "Word:a|Word: |StartTag:< b >|Word: |Word:c"},
      {"loose join over a reference", u"<- &amp; >", "StartTag:<- &amp; >"},
      {"tag inside a loose join", u"1 <- 2 <b>",
       "Word:1|Word: |Word:<|Word:-|Word: |Word:2|Word: |StartTag:<b>"},
      {"end of input inside a loose join", u"<- 2", "Word:<|Word:-|Word: |Word:2"},
      {"empty tag", u"<>\nx", "StartTag:<>\\x0A|Word:x"},
      {"empty comments", u"<!---->x<!-->", "StartTag:<!---->|Word:x|StartTag:<!-->"},
      {"full comment", u"<!-- a <b> -- -->x", "StartTag:<!-- a <b> -- -->|Word:x"},
      {"comment to the end of input", u"<!-- a", "StartTag:<!-- a"},
      {"declaration", u"<!DOCTYPE html>", "StartTag:<!DOCTYPE html>"},
      {"nested script", u"<SCRIPT>a<B>b<script>c</SCRIPT>d</SCRIPT>e",
       "StartTag:<SCRIPT>a<B>b<script>c</SCRIPT>d|TokenBreak|EndTag:</SCRIPT>|TokenBreak|Word:e"},
      {"line end before a nested end tag counts once", u"<script><script>a\n</script>b</script>c",
       "StartTag:<script><script>a\\x0A</script>b|TokenBreak|EndTag:</script>|TokenBreak|Word:c"},
      {"style inside script runs to the end", u"<script>a<style>b</script>c",
       "StartTag:<script>a<style>b</script>c|TokenBreak"},
      {"script inside a comment: the comment runs to the next comment's end or the end",
       u"<!-- <script> -->x</script> -->y", "StartTag:<!-- <script> -->x</script> -->y"},
      {"comment opener inside script", u"<script><!--x</script>",
       "StartTag:<script><!--x|TokenBreak|EndTag:</script>|TokenBreak"},
      {"reference before a blank", u"&amp x", "CharRef:&amp|Word: |Word:x"},
      {"reference before a line end", u"&amp\nx", "CharRef:&amp|Word:\\x0A|Word:x"},
      {"reference before an end tag's line end", u"&amp\n</p>",
       "CharRef:&amp|EndTag:\\x0A</p>|TokenBreak"},
      {"complete references", u"&amp;&#233;&#x;", "CharRef:&amp;|CharRef:&#233;|CharRef:&#x;"},
      {"ampersand without a name", u"& &;", "Word:&|Word: |Word:&|Word:;"},
      {"breaking and plain tags", u"<p>a</p><b><br>",
       "StartTag:<p>|TokenBreak|Word:a|EndTag:</p>|TokenBreak|StartTag:<b>|StartTag:<br>|"
       "TokenBreak"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TokenizerDump({{TokenKind::Word, c.document}}), c.tokens);
  }
}

TEST(SGMLTokenizerTest, PassesUpstreamTokensAtTheirPosition) {
  // The tag begins in one word and ends in another, with a newline and an empty word between them.
  // In the dump a colon follows the upstream TokenBreak, unlike the breaks that the tokenizer adds
  // itself.
  const Items items = {{TokenKind::EndOfSentence, u""}, {TokenKind::Word, u"a<b"},
                       {TokenKind::Newline, u""},       {TokenKind::Word, u""},
                       {TokenKind::Word, u">c"},        {TokenKind::TokenBreak, u""},
                       {TokenKind::Word, u"d"},         {TokenKind::EndOfSentence, u""}};
  // The tag covers the newline's place, so the newline follows it; empty words add nothing.
  EXPECT_EQ(TokenizerDump(items),
            "EndOfSentence:|Word:a|StartTag:<b>|Newline:|Word:c|TokenBreak:|Word:d|"
            "EndOfSentence:");
}

// Chosen so that a cut can fall inside constructs that need look-ahead: a quoted greater-than,
// references with and without a semicolon, a line end before an end tag, comments, script content
// and loose hyphens.
const std::u16string kSplitDocuments[] = {
    u"<p class=\"x>y\">caf&eacute; &amp &#233;\n</p><!-- c <b> -->",
    u"<script>if (a<b) x='</b>';</script><a href='q'>t</a>",
    u"<a b--c> 1 <- &amp; > <!---->&x\n<br>",
};

TEST(SGMLTokenizerTest, GivesTheSameTokensHoweverTheTextIsSplit) {
  for (const std::u16string& document : kSplitDocuments) {
    // The dump of the unsplit document is the reference. The expected tokens themselves are
    // checked in the tests above.
    const std::string whole = TokenizerDump({{TokenKind::Word, document}});
    // The cut runs from 1 to the length less one, so both words hold at least one unit and each
    // inner position is tried.
    for (std::size_t cut = 1; cut < document.size(); ++cut) {
      SCOPED_TRACE(cut);
      EXPECT_EQ(TokenizerDump({{TokenKind::Word, document.substr(0, cut)},
                               {TokenKind::Word, document.substr(cut)}}),
                whole);
    }
    // The extreme case: one word for each unit, so that no construct longer than a unit arrives in
    // one piece.
    Items units;
    for (const char16_t c : document) units.emplace_back(TokenKind::Word, std::u16string(1, c));
    EXPECT_EQ(TokenizerDump(units), whole);
  }
}

TEST(SGMLTokenizerTest, ScansMarkupAcrossReadsAndOfAnyLength) {
  // A tag that straddles the first 8192-unit read, and a start tag holding a 200 KB data URL.
  const std::u16string straddling =
      std::u16string(8190, u'x') + u"<a href=\"" + std::u16string(10000, u'y') + u"\">z";
  const std::u16string dataUrl =
      u"<img src=\"data:image/png;base64," + std::u16string(200 * 1024, u'Q') + u"\">";
  // A tag that starts after the scanner has dropped text it has passed, and runs on past where
  // it drops text again.
  const std::u16string afterDrop = std::u16string(100000, u'x') + u"<a b='" +
                                   std::u16string(70000, u'y') + u"'>z" +
                                   std::u16string(70000, u'w');
  // In the first document 8190 units of text and the two units of the tag opener make exactly
  // 8192, so the first read ends right behind the tag name.
  for (const std::u16string& document : {straddling, dataUrl, afterDrop}) {
    MarkupInputRun run({{TokenKind::Word, document}}, MarkupStage::Tokenizer);
    const std::vector<TokenId>& tokens = run.Tokens();
    int tags = 0;
    for (const TokenId token : tokens) tags += GetTokenKind(token) == MarkupTokenKind::StartTag;
    // A tag that was cut at a buffer limit would come out as several tokens or as plain
    // characters, and the count would not be 1.
    EXPECT_EQ(tags, 1);
    EXPECT_EQ(JoinTokenTexts(tokens, run.Store()), document);
    // Split into 1000-unit words the tokens are the same.
    Items pieces;
    // The last piece may be shorter, since substr stops at the end of the document.
    for (std::size_t at = 0; at < document.size(); at += 1000)
      pieces.emplace_back(TokenKind::Word, document.substr(at, 1000));
    MarkupInputRun split(pieces, MarkupStage::Tokenizer);
    EXPECT_EQ(split.Dump(), run.Dump());
  }
}

// Each of these would make a scanner that forgets failed look-ahead quadratic; the test would
// not finish.
TEST(SGMLTokenizerTest, ScansHostileInputInLinearTime) {
  // These units open something that the following text does not properly finish, be it a tag, a
  // quote, a comment or a script. The first one makes 400,000 units with 100,000 openers; looking
  // from each opener to the end again would take about 20 billion steps.
  const std::u16string units[] = {u"<a [", u"<a \"", u"<a '",   u"<a",       u"</a",     u"<!--",
                                  u"&a",   u"<",     u"<a [\"", u"\n</a \"", u"<script>"};
  for (const std::u16string& unit : units) {
    // The named case at full size; the others smaller, still far past where quadratic shows.
    const int repeats = unit == u"<a [" ? 100000 : 10000;
    std::u16string document;
    for (int i = 0; i < repeats; ++i) document += unit;
    MarkupInputRun run({{TokenKind::Word, document}}, MarkupStage::Tokenizer);
    // However the unfinished markup is divided into tokens, no unit of the text may be lost or
    // doubled.
    EXPECT_EQ(JoinTokenTexts(run.Tokens(), run.Store()), document);
  }
}

// The scanner's input fails after the first read.
class FailingTokenizer : public SGMLTokenizer {
 public:
  using SGMLTokenizer::SGMLTokenizer;

 protected:
  int LexerInput(char16_t* buffer, int capacity) override {
    // The counter is raised after the comparison, so the first call goes on to the real input and
    // later calls report failure with -1.
    if (reads_++ > 0) return -1;
    return SGMLTokenizer::LexerInput(buffer, capacity);
  }

 private:
  int reads_ = 0;
};

TEST(SGMLTokenizerTest, ReportsAScannerFailureAsAnError) {
  CallLog log;
  TokenIdAllocator allocator;
  TokenTextStore store;
  // The 8192 letters fill the first read, so the scanner must ask again to reach the tag, and that
  // second read fails.
  ListSource source("source", &log,
                    {{TokenKind::Word, std::u16string(8192, u'a')}, {TokenKind::Word, u"<b>"}});
  source.SetTokenIdAllocator(&allocator);
  source.SetTokenTextStore(&store);
  SGMLMarkupTags tags(BuiltinHTMLScheme());
  // Declared last, so that the source, tables, allocator and store whose addresses it gets are
  // destroyed after it.
  FailingTokenizer tokenizer(&source, &tags, &allocator, &store);
  // The failure arises on the second read, so tokens have to be pulled until the scanner gets
  // there. It must come out as an exception and not pass for a normal end of input.
  EXPECT_THROW(PullUntilEnd(tokenizer), MarkupScanError);
}

// The tokenizer and its tag tables must look up token texts in the same store. The tokenizer
// therefore passes its store on, both when it is constructed and when the store is changed later.
TEST(SGMLTokenizerTest, SetsTheStoreInTheTagTables) {
  TokenIdAllocator allocator;
  TokenTextStore first;
  TokenTextStore second;
  SGMLMarkupTags tags(BuiltinHTMLScheme());
  // The source can be null here because no token is pulled.
  SGMLTokenizer tokenizer(nullptr, &tags, &allocator, &first);
  EXPECT_EQ(tags.GetTokenTextStore(), &first);
  tokenizer.SetTokenTextStore(&second);
  EXPECT_EQ(tags.GetTokenTextStore(), &second);
}

}  // namespace
