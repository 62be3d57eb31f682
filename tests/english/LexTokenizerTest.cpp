// The tokenizer stage: one character stream over the upstream texts, pass-through and compound
// tokens, long input, and scanner failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/pipeline/CompoundTokenDatabase.h"
#include "core/pipeline/TokenKind.h"
#include "english/LexTokenizer.h"
#include "english/ScannerError.h"
#include "english/TokenizerHarness.h"
#include "platform/CodePage.h"

namespace {

constexpr int kMarkupStartTag = 69;

// Texts that mix every rule family; each must tokenize the same however it is delivered.
const std::vector<std::u16string> kMixedTexts = {
    u"The U.S. don't sell 3.5kg of well-known \u201Cthings\u201D -- e.g. 1,000.5 units.",
    u"Call (555) 123-4567, or mail john@example.com.\r\nSee http://example.com/a?b=c.",
    u"Dates: 12/25/2003 and 12 / 25 x; 1-2-3-4 then 12-34.",
    u"*** Separator ***\n\t\u2022 item \u00BFQu\u00E9? \u03B1\u03B2a \u3042\u3044 %END% %cont%",
    u"C:\\dir\\file.txt is 2nd, 44th and 1,000th; x++ +5 z__w ``quote'' a\u2019s ...",
    u"   leading blanks, \u3000wide blanks\u2002and (555)123-4567",
    u"12-34,",
};

std::string DumpOfItems(const UpstreamItems& items) {
  TokenizerHarness<> harness(items);
  return harness.Dump();
}

// The token boundaries of the text scanned whole, as offsets into it, where an upstream break
// may stand without changing the tokens. That is every boundary but the one after a comma or
// period that follows a number sequence or telephone number: whether such a mark ends the
// number depends on the character after it, and a break does not count as one.
std::vector<std::size_t> BreakableBoundaries(const std::u16string& text) {
  TokenizerHarness<> harness({{TokenKind::Word, text}});
  std::vector<std::size_t> boundaries;
  std::size_t offset = 0;
  int previousKind = TokenKind::Bad;
  for (TokenId token : harness.Tokens()) {
    const char16_t* piece = nullptr;
    int length = 0;
    harness.store().GetTextAndLength(token, &piece, &length);
    offset += static_cast<std::size_t>(length);
    const bool markAfterNumber =
        (previousKind == TokenKind::NumberSequence || previousKind == TokenKind::PhoneNumber) &&
        length == 1 && (piece[0] == u',' || piece[0] == u'.');
    previousKind = GetTokenKind(token);
    if (!markAfterNumber) boundaries.push_back(offset);
  }
  return boundaries;
}

TEST(LexTokenizerTest, TextsJoinedEqualTheInputForMixedTexts) {
  for (const std::u16string& text : kMixedTexts) {
    TokenizerHarness<> harness({{TokenKind::Word, text}});
    EXPECT_EQ(JoinTokenTexts(harness.Tokens(), harness.store()), text)
        << platform::Utf16ToUtf8(text);
  }
}

TEST(LexTokenizerTest, SplittingTheTextAcrossUpstreamTokensChangesNothing) {
  for (const std::u16string& text : kMixedTexts) {
    const std::string whole = DumpOfItems({{TokenKind::Word, text}});
    for (std::size_t cut = 1; cut < text.size(); ++cut) {
      EXPECT_EQ(DumpOfItems({{TokenKind::Word, text.substr(0, cut)},
                             {TokenKind::Period, text.substr(cut)}}),
                whole)
          << platform::Utf16ToUtf8(text) << " cut at " << cut;
    }
    UpstreamItems units;
    for (char16_t unit : text) units.emplace_back(TokenKind::Word, std::u16string(1, unit));
    EXPECT_EQ(DumpOfItems(units), whole) << platform::Utf16ToUtf8(text);
  }
}

TEST(LexTokenizerTest, UpstreamBreakAtATokenBoundaryChangesNothing) {
  for (const std::u16string& text : kMixedTexts) {
    const std::string whole = DumpOfItems({{TokenKind::Word, text}});
    for (std::size_t cut : BreakableBoundaries(text)) {
      if (cut == 0 || cut >= text.size()) continue;
      EXPECT_EQ(DumpOfItems({{TokenKind::Word, text.substr(0, cut)},
                             {TokenKind::TokenBreak, u""},
                             {TokenKind::Word, text.substr(cut)}}),
                whole)
          << platform::Utf16ToUtf8(text) << " break at " << cut;
    }
  }
}

TEST(LexTokenizerTest, BreakSeparatesWordsAndBreakCharacterInsideATextIsABlank) {
  EXPECT_EQ(DumpOfItems({{TokenKind::Word, u"New"}, {TokenKind::Word, u"York"}}), "Word:NewYork");
  EXPECT_EQ(
      DumpOfItems(
          {{TokenKind::Word, u"New"}, {TokenKind::TokenBreak, u""}, {TokenKind::Word, u"York"}}),
      "Word:New|Word:York");
  EXPECT_EQ(DumpOfItems({{TokenKind::Word, u"New\x01York"}}), "Word:New|Space: |Word:York");
  // The break ends a number sequence as a following blank would.
  EXPECT_EQ(
      DumpOfItems(
          {{TokenKind::Word, u"12-34"}, {TokenKind::TokenBreak, u""}, {TokenKind::Word, u"x"}}),
      "NumberSequence:12-34|Word:x");
}

TEST(LexTokenizerTest, TextTokenWithoutTextIsSkipped) {
  CallLog log;
  TokenIdAllocator allocator;
  TokenTextStore store;
  ListSource source("source", &log, {{TokenKind::Word, u"ab"}});
  source.SetTokenIdAllocator(&allocator);
  source.SetTokenTextStore(&store);
  // An upstream that skips the store: the tokenizer pulls tokens the store knows nothing of.
  TokenTextStore otherStore;
  LexTokenizer tokenizer(&source, &allocator, &otherStore);
  EXPECT_TRUE(PullUntilEnd(tokenizer).empty());
}

TEST(LexTokenizerTest, PassThroughTokensKeepTheirPlace) {
  EXPECT_EQ(
      DumpOfItems(
          {{TokenKind::Word, u"ab"}, {TokenKind::EndOfSentence, u""}, {TokenKind::Word, u" cd"}}),
      "Word:ab|EndOfSentence:|Space: |Word:cd");
  EXPECT_EQ(
      DumpOfItems(
          {{TokenKind::SkippedSent, u""}, {kMarkupStartTag, u"<b>"}, {TokenKind::Word, u"ab"}}),
      "SkippedSent:|69:<b>|Word:ab");
  // Inside a word the token waits for the word's end.
  EXPECT_EQ(
      DumpOfItems({{TokenKind::Word, u"ab"}, {kMarkupStartTag, u"<i>"}, {TokenKind::Word, u"cd"}}),
      "Word:abcd|69:<i>");
  // A number sequence at the end of the text still ends the input when only pass-through
  // tokens follow it.
  EXPECT_EQ(DumpOfItems({{TokenKind::Word, u"12-34"}, {TokenKind::EndOfSentence, u""}}),
            "NumberSequence:12-34|EndOfSentence:");
  // Number and address kinds from upstream are not scanned again.
  EXPECT_EQ(DumpOfItems({{TokenKind::Word, u"a"},
                         {TokenKind::PhoneNumber, u"(555) 123-4567"},
                         {TokenKind::Word, u" b"}}),
            "Word:a|PhoneNumber:(555) 123-4567|Space: |Word:b");
}

TEST(LexTokenizerTest, PassThroughAfterTheLastTextComesBeforeEndOfInputWhichRepeats) {
  TokenizerHarness<> harness({{TokenKind::Word, u"ab"}, {TokenKind::EndOfSentence, u""}});
  TokenId token = 0;
  std::vector<std::string> seen;
  for (int i = 0; i < 4; ++i) {
    harness.tokenizer().NextToken(&token);
    seen.push_back(DumpToken(token, harness.store()));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Word:ab", "EndOfSentence:", "EOF", "EOF"}));
  TokenId again = 0;
  harness.tokenizer().NextToken(&again);
  EXPECT_EQ(GetTokenKind(again), TokenKind::EndOfInput);
  EXPECT_NE(GetTokenSerial(again), GetTokenSerial(token));
}

TEST(LexTokenizerTest, WordsOverCompoundTokensRecordTheirComponents) {
  CallLog log;
  TokenTextStore store;
  TokenIdAllocator allocator;
  // The source numbers its tokens from 500001 on, so the test knows them in advance.
  TokenIdAllocator sourceAllocator(500000);
  ListSource source("source", &log,
                    {{TokenKind::Word, u"caf"},
                     {TokenKind::Word, u"\u00E9"},
                     {TokenKind::Word, u" x"},
                     {TokenKind::Word, u"\u00E9"},
                     {TokenKind::Word, u"t ok"}});
  source.SetTokenIdAllocator(&sourceAllocator);
  source.SetTokenTextStore(&store);
  CompoundTokenDatabase compounds;
  LexTokenizer tokenizer(&source, &allocator, &store, &compounds);

  // The second and fourth upstream tokens stand for decoded references.
  TokenIdAllocator partsAllocator(900000);
  TokenId amp = 0;
  TokenId name = 0;
  partsAllocator.NewToken(&amp, kMarkupStartTag);
  partsAllocator.NewToken(&name, kMarkupStartTag);
  store.SetText(amp, u"&", 1);
  store.SetText(name, u"eacute;", 7);
  compounds.SetComponents((500002u << 8) | TokenKind::Word, {amp, name});
  compounds.SetComponents((500004u << 8) | TokenKind::Word, {amp, name});

  const std::vector<TokenId> tokens = PullUntilEnd(tokenizer);
  ASSERT_EQ(DumpTokens(tokens, store), "Word:caf\u00E9|Space: |Word:x\u00E9t|Space: |Word:ok");
  std::vector<TokenId> parts;
  ASSERT_TRUE(compounds.GetComponents(tokens[0], parts));
  EXPECT_EQ(DumpTokens(parts, store), "Word:caf|69:&|69:eacute;");
  ASSERT_TRUE(compounds.GetComponents(tokens[2], parts));
  EXPECT_EQ(DumpTokens(parts, store), "Word:x|69:&|69:eacute;|Word:t");
  EXPECT_FALSE(compounds.GetComponents(tokens[1], parts));
  EXPECT_FALSE(compounds.GetComponents(tokens[4], parts));
}

// A paragraph whose length does not divide the read size, so its tokens straddle reads.
const std::u16string kParagraph =
    u"Call (555) 123-4567, or mail john@example.com. On 12/25/2003 the U.S. don't sell "
    u"3.5kg of well-known \u201Cthings\u201D -- e.g. 1,000.5 units at C:\\dir\\file.txt!\n";

TEST(LexTokenizerTest, ReadAndBufferBoundariesChangeNothing) {
  const std::string paragraphDump = DumpOfItems({{TokenKind::Word, kParagraph}});
  std::u16string text;
  std::string expected;
  while (text.size() < 3 * QBEJFlexLexer::kBufferSize) {
    text += kParagraph;
    expected += (expected.empty() ? "" : "|") + paragraphDump;
  }
  // Whole, in pieces of exactly one read, and in pieces just off the read size.
  for (std::size_t piece :
       {text.size(), std::size_t{8192}, std::size_t{8191}, std::size_t{8193}, std::size_t{40000}}) {
    UpstreamItems items;
    for (std::size_t at = 0; at < text.size(); at += piece)
      items.emplace_back(TokenKind::Word, text.substr(at, piece));
    EXPECT_EQ(DumpOfItems(items), expected) << "pieces of " << piece;
  }
}

TEST(LexTokenizerTest, TokensNearTheBufferSizeStayWhole) {
  const std::u16string word(QBEJFlexLexer::kLongRunBound - 1, u'a');
  TokenizerHarness<> harness({{TokenKind::Word, u"x " + word + u" y"}});
  const std::vector<TokenId> tokens = harness.Tokens();
  ASSERT_EQ(tokens.size(), 5u);
  EXPECT_EQ(JoinTokenTexts({tokens[2]}, harness.store()), word);
}

TEST(LexTokenizerTest, HugeWordsAndBlankRunsComeOutInPiecesWithoutLoss) {
  for (const char16_t unit : {u'a', u' ', u'\u3042', u'-'}) {
    const std::u16string text = u"x " + std::u16string(100000, unit) + u" y.";
    TokenizerHarness<> harness({{TokenKind::Word, text}});
    const std::vector<TokenId> tokens = harness.Tokens();
    EXPECT_EQ(JoinTokenTexts(tokens, harness.store()), text);
    for (TokenId token : tokens) {
      const char16_t* piece = nullptr;
      int length = 0;
      ASSERT_TRUE(harness.store().GetTextAndLength(token, &piece, &length));
      EXPECT_LE(static_cast<std::size_t>(length),
                QBEJFlexLexer::kLongRunBound + QBEJFlexLexer::kReadSize);
    }
  }
}

TEST(LexTokenizerTest, LongRunsWithoutBlanksBreakOnlyBetweenTokens) {
  // The internet-name rules read ahead to the next blank; a break goes in past 512 characters,
  // before one that is not a letter or digit. Runs of one-character tokens come out the same.
  for (const std::u16string unit : {u"(", u")", u"a-"}) {
    std::u16string run;
    while (run.size() < 3000) run += unit;
    const std::u16string text = u"x " + run + u" y.";
    TokenizerHarness<> harness({{TokenKind::Word, text}});
    const std::vector<TokenId> tokens = harness.Tokens();
    EXPECT_EQ(JoinTokenTexts(tokens, harness.store()), text);
    for (TokenId token : tokens) {
      const char16_t* piece = nullptr;
      int length = 0;
      if (harness.store().GetTextAndLength(token, &piece, &length) &&
          GetTokenKind(token) != TokenKind::Space) {
        EXPECT_LE(length, 2);
      }
    }
  }
  // A long word or address stays whole up to the break, and nothing is lost.
  const std::u16string address = u"http://example.com/" + std::u16string(600, u'a') + u"/b.html";
  TokenizerHarness<> harness({{TokenKind::Word, u"see " + address + u" now"}});
  const std::vector<TokenId> tokens = harness.Tokens();
  EXPECT_EQ(JoinTokenTexts(tokens, harness.store()), u"see " + address + u" now");
  ASSERT_GE(tokens.size(), 4u);
  EXPECT_EQ(GetTokenKind(tokens[2]), TokenKind::InternetName);
}

// Fails every read, as a broken upstream would.
class FailingReadTokenizer : public LexTokenizer {
public:
  using LexTokenizer::LexTokenizer;

protected:
  int LexerInput(char16_t*, int) override { return -1; }
};

TEST(LexTokenizerTest, ScannerErrorReachesTheCallerAsAnException) {
  TokenizerHarness<FailingReadTokenizer> harness({{TokenKind::Word, u"ab"}});
  TokenId token = 0;
  try {
    harness.tokenizer().NextToken(&token);
    FAIL() << "no exception";
  } catch (const ScannerError& error) {
    EXPECT_STREQ(error.what(), "english scanner: input in flex scanner failed");
  }
}

}  // namespace
