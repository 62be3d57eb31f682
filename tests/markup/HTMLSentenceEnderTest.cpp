// Sentence ends around breaking markup and no-translate tokens.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/pipeline/TokenKind.h"
#include "markup/HTMLSentenceEnder.h"
#include "markup/MarkupTokenKind.h"
#include "support/MarkupInputHarness.h"

namespace {

using Items = std::vector<std::pair<int, std::u16string>>;

// Feeds hand-written tokens to the sentence ender and compares the stream it gives back, with the
// sentence ends it has added. EnderDump builds the chain for one row: a list source, the ender on
// top of it, and a dump of the tokens pulled until the end. Source, ender and tag tables have to
// share one allocator and one text store, since tokens are ids whose text is looked up in that
// store. The first test covers breaking markup, the second text whose white space is kept.
std::string EnderDump(const Items& items) {
  CallLog log;
  TokenIdAllocator allocator;
  TokenTextStore store;
  SGMLMarkupTags tags(BuiltinHTMLScheme());
  tags.SetTokenTextStore(&store);
  ListSource source("source", &log, items);
  source.SetTokenIdAllocator(&allocator);
  source.SetTokenTextStore(&store);
  HTMLSentenceEnder ender(&source, &tags, &allocator);
  std::string dump;
  for (const TokenId token : PullUntilEnd(ender)) {
    if (!dump.empty()) dump += '|';
    dump += DumpMarkupToken(token, store);
  }
  return dump;
}

// Plain ints let a row mix markup kinds with TokenKind values in the one pair type of Items.
constexpr int kStart = MarkupTokenKind::StartTag;
constexpr int kEnd = MarkupTokenKind::EndTag;

TEST(HTMLSentenceEnderTest, EndsSentencesAroundBreakingMarkup) {
  struct Case {
    const char* name;
    Items items;
    std::string tokens;
  };
  // "EndOfSentence" without a colon was added by the ender, while "EndOfSentence:" came from the
  // source with its empty text. Ends are not doubled: </p> followed by <p> has one between them,
  // and an upstream end makes the one before <p> unnecessary. A breaking tag gets an end before it
  // even as the first token. Tags the scheme does not know, comments and the doctype pass without
  // one.
  const Case cases[] = {
      {"P end then P start",
       {{TokenKind::Word, u"a"}, {kEnd, u"</p>"}, {kStart, u"<p>"}},
       "Word:a|EndOfSentence|EndTag:</p>|EndOfSentence|StartTag:<p>|EndOfSentence"},
      {"after an upstream end",
       {{TokenKind::Word, u"a"}, {TokenKind::EndOfSentence, u""}, {kStart, u"<p>"}},
       "Word:a|EndOfSentence:|StartTag:<p>|EndOfSentence"},
      {"as the first token",
       {{kStart, u"<LI class=x>"}, {TokenKind::Word, u"a"}},
       "EndOfSentence|StartTag:<LI class=x>|EndOfSentence|Word:a"},
      {"markup that does not break",
       {{kStart, u"<b>"},
        {kStart, u"<a href=x>"},
        {kStart, u"<span>"},
        {kStart, u"<!-- c -->"},
        {kStart, u"<!DOCTYPE html>"},
        {MarkupTokenKind::CharRef, u"&foo;"},
        {kStart, u"<unknown>"}},
       "StartTag:<b>|StartTag:<a href=x>|StartTag:<span>|StartTag:<!-- c -->|"
       "StartTag:<!DOCTYPE html>|CharRef:&foo;|StartTag:<unknown>"},
      {"no-translate",
       {{TokenKind::Word, u"a"}, {TokenKind::NoTranslate, u""}},
       "Word:a|EndOfSentence|NoTranslate:|EndOfSentence"},
      {"script and style",
       {{kStart, u"<script>x"}, {kEnd, u"</script>"}, {kStart, u"<style>y"}, {kEnd, u"</STYLE>"}},
       "EndOfSentence|StartTag:<script>x|EndOfSentence|EndTag:</script>|EndOfSentence|"
       "StartTag:<style>y|EndOfSentence|EndTag:</STYLE>|EndOfSentence"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EnderDump(c.items), c.tokens);
  }
}

TEST(HTMLSentenceEnderTest, PreformattedTextEndsASentenceBeforeEachLineAndWideGap) {
  struct Case {
    const char* name;
    Items items;
    std::string tokens;
  };
  // In the PRE row the single space ends nothing, but the gap of three does, and the end goes
  // before the gap. The newline and the tab after it share one end, as no word lies between them.
  // In the span row the nested <span> has to be counted: the first </span> closes only the inner
  // element, so the next newline still ends a sentence, and the newline after the second </span>
  // does not. The property name is matched in any letter case and with a blank before the colon.
  const Case cases[] = {
      {"lines and columns of a PRE",
       {{kStart, u"<pre>"}, {TokenKind::Word, u"a"}, {TokenKind::Space, u" "},
        {TokenKind::Word, u"b"}, {TokenKind::Space, u"   "}, {TokenKind::Word, u"c"},
        {TokenKind::Newline, u"\n"}, {TokenKind::Tab, u"\t"}, {TokenKind::Word, u"d"},
        {kEnd, u"</PRE>"}, {TokenKind::Word, u"e"}, {TokenKind::Newline, u"\n"}},
       "EndOfSentence|StartTag:<pre>|EndOfSentence|Word:a|Space: |Word:b|EndOfSentence|"
       "Space:   |Word:c|EndOfSentence|Newline:\\x0A|Tab:\\x09|Word:d|EndOfSentence|EndTag:</PRE>|"
       "EndOfSentence|Word:e|Newline:\\x0A"},
      {"a style that keeps white space, with a nested element of its own name",
       {{kStart, u"<span style=\"color: red; White-Space : pre-wrap\">"},
        {kStart, u"<span>"}, {TokenKind::Word, u"a"}, {kEnd, u"</span>"},
        {TokenKind::Newline, u"\n"}, {kEnd, u"</span>"}, {TokenKind::Newline, u"\n"}},
       "StartTag:<span style=\"color: red; White-Space : pre-wrap\">|StartTag:<span>|Word:a|"
       "EndTag:</span>|EndOfSentence|Newline:\\x0A|EndTag:</span>|Newline:\\x0A"},
      {"white-space that collapses",
       {{kStart, u"<span style=\"white-space: normal\">"}, {TokenKind::Word, u"a"},
        {TokenKind::Newline, u"\n"}, {TokenKind::Word, u"b"}},
       "StartTag:<span style=\"white-space: normal\">|Word:a|Newline:\\x0A|Word:b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EnderDump(c.items), c.tokens);
  }
}

}  // namespace
