// The quote closer on its own: decisions by context, markup transparency, the state after a
// flush, and the re-pairing of a finished sentence's quotation marks.
#include "english/EnglishQuoteCloser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SegmentationHarness.h"
#include "core/pipeline/TokenKind.h"
#include "markup/MarkupTokenKind.h"
#include "platform/CodePage.h"
#include "support/FakeMarkupTags.h"
#include "support/PipelineSpies.h"

namespace {

// "text:Kind" for every token the closer hands out before "EOF", blanks left out.
std::string Closed(const SourceItems& tokens, MarkupTags* tags = nullptr) {
  CallLog log;
  ListSource source("source", &log, tokens);
  EnglishQuoteCloser closer;
  closer.SetMarkupTags(tags);
  CollectingTerminalConsumer terminal("terminal", &log);
  TokenIdAllocator allocator;
  TokenTextStore store;
  WireAndPump(source, {&closer}, terminal, allocator, store);
  std::string described;
  for (std::size_t i = 0; i + 1 < terminal.tokens.size(); ++i) {
    const int kind = GetTokenKind(terminal.tokens[i]);
    if (kind == TokenKind::Space || kind == TokenKind::Newline) continue;
    if (!described.empty()) described += ' ';
    described += platform::Utf16ToUtf8(terminal.texts[i]) + ":" + KindName(kind);
  }
  return described;
}

std::string Closed(const char* utf8) { return Closed(ScanWithFrontStages(SourceItemsOf(utf8))); }

TEST(EnglishQuoteCloserTest, DecisionsByContext) {
  const struct {
    const char* text;
    const char* closed;
  } kCases[] = {
      {"a \"word\" b", "a:Word \":OpenQuote word:Word \":CloseQuote b:Word"},
      {"Go.\" Then", "Go:Word .:Period \":CloseQuote Then:Word"},
      // A right double mark after a blank and before a letter opens.
      {"a \u201Dword", "a:Word \u201D:OpenQuote word:Word"},
      // Guillemets quote as the curly marks do.
      {"named \u00ABx\u00BB.", "named:Word \u00AB:OpenQuote x:Word \u00BB:CloseQuote .:Period"},
      {"don't", "don:Word 't:Word"},
      // A typographic apostrophe stands alone and is written plainly.
      {"it\u2019s", "it:Word ':Word s:Word"},
      {"U.S.'s", "U.S:Word .:Period 's:Word"},
      {"a 'word' b", "a:Word ':OpenQuote word:Word ':CloseQuote b:Word"},
      // At the very start a single mark opens.
      {"'Tis", "':OpenQuote Tis:Word"},
      {"in '99", "in:Word ':OpenQuote 99:Number"},
      {"a - b", "a:Word -:Dash b:Word"},
      {"a -5", "a:Word -:Minus 5:Number"},
      {"a -.5", "a:Word -:Minus .5:Number"},
      {"well-known", "well:Word -:Word known:Word"},
      {"and- or", "and:Word -:NonClosingHyphen or:Word"},
      {"and-\nor", "and:Word -:Word or:Word"},
      {"a -- b", "a:Word --:Dash b:Word"},
      {"a +5", "a:Word +:Plus 5:Number"},
      {"x+y", "x:Word +:Word y:Word"},
      {"a + b", "a:Word +:Word b:Word"},
      {"* item", "*:Bullet item:Word"},
      {"a*b", "a:Word *:Word b:Word"},
      // A bullet opens its line and a blank follows it; elsewhere "*" is a character of the text.
      {"a\n  * item", "a:Word *:Bullet item:Word"},
      {"use * here", "use:Word *:Word here:Word"},
      {"*ALL* of it", "*:Word ALL:Word *:Word of:Word it:Word"},
      {"a\n*x", "a:Word *:Word x:Word"},
      {"use .NET", "use:Word .NET:InternetName"},
      {"end. Next", "end:Word .:Period Next:Word"},
  };
  for (const auto& c : kCases) EXPECT_EQ(Closed(c.text), c.closed) << c.text;
}

TEST(EnglishQuoteCloserTest, MarkupBetweenAWordAndAQuoteChangesNothing) {
  FakeMarkupTags tags;
  const SourceItems tokens = {{TokenKind::Word, u"say"},
                              {MarkupTokenKind::StartTag, u"<B>"},
                              {TokenKind::OpenQuote, u"\""},
                              {TokenKind::Space, u" "},
                              {TokenKind::Word, u"x"}};
  EXPECT_EQ(Closed(tokens, &tags), "say:Word <B>:69 \":CloseQuote x:Word");
  // Markup that the table does not read as markup counts as a token of its own.
  const SourceItems notMarkup = {{TokenKind::Word, u"say"},
                                 {MarkupTokenKind::StartTag, u"<>"},
                                 {TokenKind::OpenQuote, u"\""},
                                 {TokenKind::Word, u"x"}};
  EXPECT_EQ(Closed(notMarkup, &tags), "say:Word <>:69 \":OpenQuote x:Word");
}

TEST(EnglishQuoteCloserTest, AnApostropheTakesInOnlyATokenItCanJoin) {
  // A token of kind 0 after an apostrophe keeps its place and its text.
  EXPECT_EQ(Closed({{TokenKind::Word, u"it"}, {TokenKind::SingleOpenQuote, u"'"}, {0, u"s"}}),
            "it:Word ':Word s:Bad");
}

class BalanceQuotesTest : public ::testing::Test {
protected:
  BalanceQuotesTest() {
    closer_.SetTokenIdAllocator(&allocator_);
    closer_.SetTokenTextStore(&store_);
  }

  // The tokens of the text as the closer would have given them, balanced over all of them and
  // described like the closer's output.
  std::string Balanced(const SourceItems& items) {
    std::vector<TokenId> tokens;
    for (const auto& [kind, text] : items) {
      TokenId token = 0;
      allocator_.NewToken(&token, kind);
      store_.SetText(token, text.data(), static_cast<uint32_t>(text.size()));
      tokens.push_back(token);
    }
    closer_.BalanceQuotes(tokens, tokens.size() - 1);
    std::string described;
    for (TokenId token : tokens) {
      if (GetTokenKind(token) == TokenKind::Space) continue;
      const char16_t* text = nullptr;
      store_.GetText(token, &text);
      if (!described.empty()) described += ' ';
      described += platform::Utf16ToUtf8(text) + ":" + KindName(GetTokenKind(token));
    }
    return described;
  }

  TokenIdAllocator allocator_;
  TokenTextStore store_;
  EnglishQuoteCloser closer_;
};

constexpr int kOpen = TokenKind::OpenQuote;
constexpr int kClose = TokenKind::CloseQuote;
constexpr int kWord = TokenKind::Word;
constexpr int kSpace = TokenKind::Space;

TEST_F(BalanceQuotesTest, BalancedQuotesStayAsTheyAre) {
  EXPECT_EQ(Balanced({{kOpen, u"\""}, {kWord, u"a"}, {kSpace, u" "}, {kOpen, u"'"},
                      {kWord, u"b"}, {kClose, u"'"}, {kClose, u"\""}}),
            "\":OpenQuote a:Word ':OpenQuote b:Word ':CloseQuote \":CloseQuote");
}

TEST_F(BalanceQuotesTest, UnbalancedMarksArePairedByType) {
  // Two opening double marks: the second closes.
  EXPECT_EQ(Balanced({{kOpen, u"\""}, {kWord, u"a"}, {kOpen, u"\""}, {kSpace, u" "},
                      {kWord, u"b"}}),
            "\":OpenQuote a:Word \":CloseQuote b:Word");
  // A lone closing mark after a plural is an apostrophe, made anew.
  EXPECT_EQ(Balanced({{kWord, u"dogs"}, {kClose, u"'"}, {kSpace, u" "}, {kWord, u"bones"}}),
            "dogs:Word ':Word bones:Word");
  // Feet after a number become a word; inches stay.
  EXPECT_EQ(Balanced({{TokenKind::Number, u"5"}, {kOpen, u"'"}, {kSpace, u" "},
                      {TokenKind::Number, u"10"}, {kOpen, u"\""}}),
            "5:Number ':Word 10:Number \":OpenQuote");
  // Marks of one type pair first; a mark of the other type is left as it was.
  EXPECT_EQ(Balanced({{kClose, u"\u201D"}, {kWord, u"abc"}, {kClose, u"'"}, {kWord, u"def"},
                      {kClose, u"'"}}),
            "\u201D:CloseQuote abc:Word ':OpenQuote def:Word ':CloseQuote");
  // Two marks of different types, neither of which can pair as it stands, pair in order.
  EXPECT_EQ(Balanced({{kClose, u"\u201D"}, {kWord, u"abc"}, {kOpen, u"'"}, {kWord, u"def"}}),
            "\u201D:OpenQuote abc:Word ':CloseQuote def:Word");
}

TEST(EnglishQuoteCloserStateTest, ScanContextFollowsTheTokensStillHeld) {
  TokenIdAllocator allocator;
  TokenTextStore store;
  CallLog log;
  // After the context says a double quotation is open, a mark between two words closes it.
  ListSource source("source", &log, {{TokenKind::Word, u"a"}, {TokenKind::OpenQuote, u"\""},
                                     {TokenKind::Word, u"b"}});
  EnglishQuoteCloser closer(&source, &allocator, &store);
  source.SetTokenIdAllocator(&allocator);
  source.SetTokenTextStore(&store);
  TokenId open = 0;
  allocator.NewToken(&open, TokenKind::OpenQuote);
  store.SetText(open, u"\"", 1);
  TokenId word = 0;
  allocator.NewToken(&word, TokenKind::Word);
  store.SetText(word, u"x", 1);
  closer.ScanContext({open, word});
  TokenId out = 0;
  closer.NextToken(&out);
  closer.NextToken(&out);
  EXPECT_EQ(GetTokenKind(out), TokenKind::CloseQuote);
}

}  // namespace
