// The sentence ender's own rules (explicit ends, the end of input, skipped sentences), the
// marked-period recording, "PRE" blocks and the bounds of the search.
#include "english/EnglishSentenceEnder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SegmentationHarness.h"
#include "core/pipeline/TokenKind.h"
#include "english/EnglishSentenceEndFinder.h"
#include "platform/CodePage.h"
#include "support/CapabilityDictionaryRep.h"
#include "support/FakeMarkupTags.h"
#include "support/PipelineSpies.h"

namespace {

struct Pumped {
  std::string kinds;  // every kind handed out, "EOF" last
  std::u16string joined;
};

Pumped PumpEnder(EnglishSentenceEnder& ender, const SourceItems& tokens) {
  CallLog log;
  ListSource source("source", &log, tokens);
  CollectingTerminalConsumer terminal("terminal", &log);
  TokenIdAllocator allocator;
  TokenTextStore store;
  WireAndPump(source, {&ender}, terminal, allocator, store);
  Pumped pumped;
  for (std::size_t i = 0; i < terminal.tokens.size(); ++i) {
    if (!pumped.kinds.empty()) pumped.kinds += ' ';
    pumped.kinds += KindName(GetTokenKind(terminal.tokens[i]));
    if (i < terminal.texts.size()) pumped.joined += terminal.texts[i];
  }
  return pumped;
}

constexpr int kWord = TokenKind::Word;
constexpr int kSpace = TokenKind::Space;
constexpr int kEnd = TokenKind::EndOfSentence;

TEST(EnglishSentenceEnderTest, EndsOnlyWhereTheInputSays) {
  const struct {
    SourceItems tokens;
    const char* kinds;
  } kCases[] = {
      // The last line gets its line break, then its end.
      {{{kWord, u"a"}, {TokenKind::Period, u"."}}, "Word Period Newline EndOfSentence EOF"},
      {{{kWord, u"a"}, {TokenKind::Newline, u"\n"}}, "Word Newline EndOfSentence EOF"},
      {{{kWord, u"a"}, {kEnd, u""}, {kSpace, u" "}, {kWord, u"b"}},
       "Word EndOfSentence Space Word Newline EndOfSentence EOF"},
      // Explicit ends with nothing before them, or after "ContinueSentence", end nothing.
      {{{kEnd, u""}, {kWord, u"a"}}, "IgnoredEndOfSentence Word Newline EndOfSentence EOF"},
      {{{kSpace, u" "}, {kEnd, u""}, {kWord, u"a"}},
       "Space IgnoredEndOfSentence Word Newline EndOfSentence EOF"},
      {{{kWord, u"a"}, {TokenKind::ContinueSentence, u""}, {kEnd, u""}, {kWord, u"b"}},
       "Word ContinueSentence IgnoredEndOfSentence Word Newline EndOfSentence EOF"},
      // A skipped sentence ends at itself, with no end token of its own.
      {{{kWord, u"a"}, {TokenKind::SkippedSent, u""}, {kWord, u"b"}},
       "Word SkippedSent Word Newline EndOfSentence EOF"},
      // A text of blanks only keeps its blanks and gets no end.
      {{{kSpace, u"  "}}, "Space Newline EOF"},
      {{}, "EOF"},
  };
  for (const auto& c : kCases) {
    EnglishSentenceEnder ender;
    const Pumped pumped = PumpEnder(ender, c.tokens);
    EXPECT_EQ(pumped.kinds, c.kinds);
    std::u16string joined;
    for (const auto& [kind, text] : c.tokens) joined += text;
    EXPECT_EQ(pumped.joined, joined);
  }
}

TEST(EnglishSentenceEnderTest, ASentenceComesOutBeforeTheRestOfTheInputIsRead) {
  CallLog log;
  ListSource source("source", &log,
                    {{kWord, u"a"}, {kEnd, u""}, {kWord, u"b"}, {kWord, u"c"}, {kWord, u"d"}});
  EnglishSentenceEnder ender;
  TokenIdAllocator allocator;
  TokenTextStore store;
  source.SetTokenIdAllocator(&allocator);
  source.SetTokenTextStore(&store);
  ender.SetProducer(&source);
  ender.SetTokenIdAllocator(&allocator);
  ender.SetTokenTextStore(&store);
  TokenId token = 0;
  ender.NextToken(&token);
  EXPECT_EQ(GetTokenKind(token), kWord);
  ender.NextToken(&token);
  EXPECT_EQ(GetTokenKind(token), kEnd);
  EXPECT_LT(source.pulls, 5);
  // After the end of input every call hands out another "EOF".
  for (int i = 0; i < 10; ++i) ender.NextToken(&token);
  EXPECT_EQ(GetTokenKind(token), TokenKind::EndOfInput);
  ender.NextToken(&token);
  EXPECT_EQ(GetTokenKind(token), TokenKind::EndOfInput);
}

TEST(EnglishSentenceEnderTest, RecordsThePeriodsOfNumberedHeadings) {
  const struct {
    const char* text;
    const char* marked;
  } kCases[] = {
      {"1. Introduction", "."},
      {"2a. Details", "."},
      {"1.\nIntroduction", ""},
      {"Chapter 3. Start", "."},
      {"Sec. 3. Scope", ". ."},
      {"A-1. Parts", "."},
      {"See 1. Intro", ""},
  };
  for (const auto& c : kCases) EXPECT_EQ(Segment(c.text).marked, c.marked) << c.text;
  // Without a set nothing is recorded, and a heading is an ordinary sentence.
  EnglishSentenceEnder ender;
  EXPECT_EQ(PumpEnder(ender, ScanWithFrontStages(SourceItemsOf("1. Introduction"))).kinds,
            "Number Period Space Word Newline EndOfSentence EOF");
}

TEST(EnglishSentenceEnderTest, LineBreaksEndSentencesInMarkupOnlyInsidePre) {
  FakeMarkupTags tags;
  SegmentationOptions options;
  options.markupTags = &tags;
  EXPECT_EQ(Segment("<P>Short Title\nThe body goes on.</P>", options).sentences,
            "<P>Short Title\nThe body goes on. | </P>");
  EXPECT_EQ(Segment("<PRE>Short Title\nThe body goes on.</PRE>", options).sentences,
            "<PRE>Short Title | The body goes on. | </PRE>");
  // After the block, line breaks end nothing again.
  EXPECT_EQ(Segment("<PRE>a\n</PRE>Short Title\nThe body goes on.", options).sentences,
            "<PRE>a | </PRE>Short Title\nThe body goes on.");
}

TEST(EnglishSentenceEnderTest, ATextWithoutEndsComesOutWhole) {
  // More tokens than one search looks at: they come out one per search, all of them.
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "word ";
  const Segmentation result = Segment(text);
  EXPECT_EQ(platform::Utf16ToUtf8(result.joined), text);
  EXPECT_EQ(std::count_if(result.tokens.begin(), result.tokens.end(),
                          [](TokenId t) { return GetTokenKind(t) == kWord; }),
            3000);
  EXPECT_EQ(GetTokenKind(result.tokens.back()), TokenKind::EndOfInput);
}

TEST(EnglishSentenceEndFinderTest, TextWithoutAnEndInReachIsCutAtAClauseBoundary) {
  // 6000 words and commas (12,000 tokens) and no sentence mark: cut in the second half of each
  // search window (5000 tokens) after its last comma, never one word per sentence.
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "one two, ";
  const Segmentation result = Segment(text);
  EXPECT_EQ(platform::Utf16ToUtf8(result.joined), text);
  std::vector<std::string> sentences;
  for (std::size_t from = 0;;) {
    const std::size_t bar = result.sentences.find(" | ", from);
    sentences.push_back(result.sentences.substr(from, bar - from));
    if (bar == std::string::npos) break;
    from = bar + 3;
  }
  ASSERT_EQ(sentences.size(), 3u);
  for (std::size_t i = 0; i + 1 < sentences.size(); ++i) {
    EXPECT_TRUE(sentences[i].ends_with("two,")) << sentences[i].substr(sentences[i].size() - 20);
    // Most of the window: 5000 tokens are 9000 characters here.
    EXPECT_GT(sentences[i].size(), 8000u);
  }
}

TEST(EnglishSentenceEndFinderTest, WordListsAreBuiltAgainEveryHundredSentences) {
  CapabilityDictionaryRep* rep = nullptr;
  const std::vector<Dictionary_EX> dictionaries = {MakeCapabilityDictionary(rep, 1)};
  SegmentationOptions options;
  options.dictionaries = &dictionaries;
  std::string text;
  for (int i = 0; i < 150; ++i) text += "Go. ";
  Segment("Go.", options);
  const int once = rep->requests["AlmightyIdiomInterface_"];
  EXPECT_GT(once, 0);
  rep->requests.clear();
  Segment(text, options);
  EXPECT_EQ(rep->requests["AlmightyIdiomInterface_"], 2 * once);
}

TEST(EnglishSentenceEndFinderTest, EndsWithSentenceMark) {
  const auto tokens = [](std::initializer_list<int> kinds) {
    std::vector<TokenId> ids;
    for (int kind : kinds) ids.push_back(static_cast<TokenId>(ids.size() + 1) << 8 | kind);
    return ids;
  };
  using K = std::initializer_list<int>;
  EXPECT_TRUE(EndsWithSentenceMark(tokens(K{kWord, TokenKind::Period, kEnd, TokenKind::EndOfInput})));
  EXPECT_TRUE(EndsWithSentenceMark(tokens(K{kWord, TokenKind::Newline, kEnd})));
  EXPECT_TRUE(EndsWithSentenceMark(
      tokens(K{kWord, TokenKind::QuestionMark, TokenKind::CloseQuote, kEnd})));
  EXPECT_FALSE(EndsWithSentenceMark(tokens(K{kWord, TokenKind::CloseParen, kEnd})));
  EXPECT_FALSE(EndsWithSentenceMark(tokens(K{kWord, TokenKind::SkippedSent})));
  EXPECT_FALSE(EndsWithSentenceMark(tokens(K{kEnd, TokenKind::EndOfInput})));
  EXPECT_FALSE(EndsWithSentenceMark({}));
}

}  // namespace
