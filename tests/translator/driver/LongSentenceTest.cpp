// Sentences past what the core takes in one go are translated in pieces, with a warning that
// says where; words that code page 1252 cannot hold reach the core under stand-in names and come
// back as they were.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "DriverDoubles.h"
#include "translator/sentence/StandInNames.h"

namespace {

// n words "w" separated by spaces, without an end.
std::vector<ScriptedToken> Words(int n) {
  std::vector<ScriptedToken> items;
  for (int i = 0; i < n; ++i) {
    if (i != 0) items.push_back(Tok(TokenKind::Space, u" "));
    items.push_back(Tok(TokenKind::Word, u"w"));
  }
  return items;
}

std::vector<ScriptedToken> Join(std::vector<std::vector<ScriptedToken>> parts) {
  std::vector<ScriptedToken> all;
  for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(LongSentence, IsTranslatedInPiecesWithAWarning) {
  // A short sentence, an empty line, then 130 words and a period.
  DriverRig rig(Join(
      {{Tok(TokenKind::Word, u"Hi"), Tok(TokenKind::Period, u"."), Bare(TokenKind::EndOfSentence),
        Tok(TokenKind::Newline, u"\n"), Tok(TokenKind::Newline, u"\n")},
       Words(130),
       {Tok(TokenKind::Period, u"."), Bare(TokenKind::EndOfSentence)}}));
  rig.steps.target = "X";
  rig.steps.records = {};
  rig.PullSentence();
  const std::vector<TokenId> out = rig.PullSentence();
  // No comma or clause word: fixed spans of 60 words, 60 and 10.
  EXPECT_EQ(rig.Dump(out),
            "Newline:\\x0A|Newline:\\x0A|Word:X|Space: |Word:X|Space: |Word:X|EndOfSentence");
  ASSERT_EQ(rig.steps.calls.size(), 4u);
  EXPECT_FALSE(rig.steps.calls[1].continuesSentence);
  EXPECT_TRUE(rig.steps.calls[2].continuesSentence);
  EXPECT_TRUE(rig.steps.calls[3].continuesSentence);
  EXPECT_EQ(rig.driver.untranslated, std::vector<int>{kUntranslatedTooManyWords});
  EXPECT_EQ(rig.report.Warnings(),
            (std::vector<SentenceWarning>{
                {GetTokenSerial(out.back()),
                 "sentence translated in 3 pieces: the sentence has 130 words, more than 120"}}));
  EXPECT_TRUE(rig.AlternatesOf(out.back()));
}

TEST(LongSentence, ATokenTooLongGoesOnAsItIsAndTheRestIsTranslated) {
  const std::u16string longWord(81, u'x');
  DriverRig rig({Tok(TokenKind::Word, u"See"), Tok(TokenKind::Space, u" "),
                 Tok(TokenKind::InternetName, longWord), Tok(TokenKind::Space, u" "),
                 Tok(TokenKind::Word, u"now"), Tok(TokenKind::Period, u"."),
                 Bare(TokenKind::EndOfSentence)});
  rig.steps.target = "X";
  const std::vector<TokenId> out = rig.PullSentence();
  EXPECT_EQ(rig.Dump(out), "Word:X|Space: |InternetName:" + std::string(81, 'x') +
                               "|Space: |Word:X|EndOfSentence");
  EXPECT_EQ(rig.driver.untranslated, std::vector<int>{kUntranslatedTokenTooLong});
  ASSERT_EQ(rig.report.Warnings().size(), 1u);
  EXPECT_EQ(rig.report.Warnings()[0].cause,
            "sentence translated in 2 pieces: the sentence holds a word of more than 80 "
            "characters, which was kept as it is");
}

TEST(LongSentence, PiecesThatFailStayAsTheyWereAndSaySo) {
  DriverRig rig(Join({Words(130), {Tok(TokenKind::Period, u"."), Bare(TokenKind::EndOfSentence)}}));
  rig.steps.target = "X";
  // The first piece finds no parse; the second does.
  rig.steps.parses = {[] { return kParseRunNoUsableParse; }, [] { return kParseRunComplete; }};
  const std::vector<TokenId> out = rig.PullSentence();
  std::string first;
  for (int i = 0; i < 60; ++i) first += i == 0 ? "Word:w" : "|Space: |Word:w";
  EXPECT_EQ(rig.Dump(out), first + "|Space: |Word:X|Space: |Word:X|EndOfSentence");
  ASSERT_EQ(rig.report.Warnings().size(), 1u);
  EXPECT_EQ(rig.report.Warnings()[0].cause,
            "sentence translated in 3 pieces, 1 of them left untranslated: the sentence has 130 "
            "words, more than 120");
}

TEST(LongSentence, UnknownWordsOfEveryPieceAreRecorded) {
  DriverRig rig(Join(
      {Words(119),
       {Tok(TokenKind::Space, u" "), Tok(TokenKind::Word, u"zork"), Tok(TokenKind::Space, u" "),
        Tok(TokenKind::Word, u"w"), Tok(TokenKind::Space, u" "), Tok(TokenKind::Word, u"zork"),
        Tok(TokenKind::Period, u"."), Bare(TokenKind::EndOfSentence)}}));
  std::set<uint32_t> undefined;
  rig.driver.SetAnalysisOnly(1);
  rig.driver.SetUndefinedWordSet(&undefined);
  rig.driver.unknownTexts = {"zork"};
  rig.PullSentence();
  // 119 words and their 118 spaces make 237 tokens: the "zork"s are tokens 239 and 243.
  EXPECT_EQ(undefined, (std::set<uint32_t>{239, 243}));
}

TEST(StandInNames, WordsCodePage1252CannotHoldComeBackAsTheyWere) {
  // An emoji, then "cat": the core reads a name in place of the emoji.
  DriverRig rig({Tok(TokenKind::Word, u"\U0001F600"), Tok(TokenKind::Space, u" "),
                 Tok(TokenKind::Word, u"cat"), Tok(TokenKind::Period, u"."),
                 Bare(TokenKind::EndOfSentence)});
  const std::string name = StandInName("qj", 0, StandInKind::Sign);
  // As the output step writes it: capitalised, with the records of the name and of "cat".
  std::string target = name + " gato.";
  target[0] = 'Q';
  rig.steps.target = target;
  AlignmentRecord emoji;
  emoji.targetStart = 0;
  emoji.targetLength = 6;
  emoji.sourceStart = 0;
  emoji.sourceLength = 6;
  AlignmentRecord cat;
  cat.targetStart = 7;
  cat.targetLength = 4;
  cat.sourceStart = 7;  // "cat" in the narrow source "qjbbbb cat."
  cat.sourceLength = 3;
  rig.steps.records = {emoji, cat};
  std::set<uint32_t> undefined;
  rig.driver.SetUndefinedWordSet(&undefined);
  rig.driver.unknownTexts = {name};

  const std::vector<TokenId> out = rig.PullSentence();
  ASSERT_EQ(rig.steps.calls.size(), 1u);
  EXPECT_EQ(rig.steps.calls[0].words, name + "|cat|.");
  EXPECT_EQ(rig.Dump(out), "Word:\\uD83D\\uDE00|Word: |Word:gato|Word:.|EndOfSentence");
  const auto alternates = rig.AlternatesOf(out.back());
  ASSERT_TRUE(alternates);
  ASSERT_EQ(alternates->size(), 2u);
  EXPECT_EQ(rig.Dump((*alternates)[0].sourceTokens), "Word:\\uD83D\\uDE00");
  EXPECT_EQ(rig.Dump((*alternates)[1].sourceTokens), "Word:cat");
  // The emoji was the first token the source made.
  EXPECT_EQ(undefined, std::set<uint32_t>{1});
}

TEST(StandInNames, AnUntranslatedSentenceKeepsItsOwnTokens) {
  DriverRig rig({Tok(TokenKind::Word, u"\u0141\u00F3d\u017A"), Tok(TokenKind::Period, u"."),
                 Bare(TokenKind::EndOfSentence)});
  rig.steps.parses = {[] { return kParseRunNoUsableParse; }};
  EXPECT_EQ(rig.Dump(rig.PullSentence()),
            "Word:\xC5\x81\xC3\xB3"
            "d\xC5\xBA|Period:.|EndOfSentence");
}

}  // namespace
