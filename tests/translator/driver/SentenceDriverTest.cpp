// The sentence driver's output for translated and untranslated sentences, its retry after work
// limits, what each failure inside a sentence leads to, analysis-only mode and the
// undefined-word set.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "../TestDictionaries.h"
#include "DriverDoubles.h"
#include "core/files/FileException.h"
#include "core/files/FileRangeLock.h"
#include "core/features/HitLimitException.h"
#include "core/pipeline/TokenSerialsExhausted.h"

namespace {

// " \n" before "Cats sleep." and its end.
std::vector<ScriptedToken> BlanksThenCatsSleep() {
  // The two blanks shift everything after them: "Cats" starts at offset 2 and "sleep" at 7. They
  // also take serials 1 and 2, which makes "sleep" the fifth token.
  std::vector<ScriptedToken> items = {Tok(TokenKind::Space, u" "), Tok(TokenKind::Newline, u"\n")};
  for (ScriptedToken& token : CatsSleep()) items.push_back(token);
  return items;
}

// Starts and lengths count characters, in the target text and in the source sentence. The symbol 9
// and the kind 2 are fixed marks that a test can look for in the alternates.
AlignmentRecord Record(uint16_t targetStart, uint16_t targetLength, uint16_t sourceStart,
                       uint16_t sourceLength, uint16_t dictionary = 0) {
  AlignmentRecord record;
  record.targetStart = targetStart;
  record.targetLength = targetLength;
  record.sourceStart = sourceStart;
  record.sourceLength = sourceLength;
  record.dictionaryNumber = dictionary;
  record.publicSymbol = 9;
  record.alignmentKind = 2;
  return record;
}

// Two pieces and their gaps: "Los gatos" <- "Cats", "duermen" <- "sleep".
void ScriptTranslation(ScriptedCoreSteps& steps) {
  steps.target = "Los gatos duermen.";
  // The first record covers 0 to 9 of the target and the second 10 to 17. That leaves the blank at
  // 9 and the period at 17 without a record; each comes out as a Word token of its own. The source
  // offsets 2 and 7 count the two leading blanks of BlanksThenCatsSleep.
  steps.records = {Record(0, 9, 2, 4, 7), Record(10, 7, 7, 5, 8)};
}

TEST(SentenceDriver, ATranslatedSentenceGivesItsBlanksThePiecesAndItsEnd) {
  DriverRig rig(BlanksThenCatsSleep());
  ScriptTranslation(rig.steps);
  const std::vector<TokenId> out = rig.PullSentence();
  EXPECT_EQ(rig.Dump(out),
            "Space: |Newline:\\x0A|Word:Los gatos|Word: |Word:duermen|Word:.|EndOfSentence");

  // The alternates of a sentence hang on its end token, the last one pulled.
  const auto alternates = rig.AlternatesOf(out.back());
  ASSERT_TRUE(alternates);
  ASSERT_EQ(alternates->size(), 2u);
  EXPECT_EQ(rig.Dump((*alternates)[0].sourceTokens), "Word:Cats");
  // The target tokens are the very ids that were put out, not copies with the same text. Index 2
  // follows the two blanks; the second piece is at index 4 because the gap between the pieces
  // takes index 3.
  EXPECT_EQ((*alternates)[0].targetTokens, std::vector<TokenId>{out[2]});
  EXPECT_EQ((*alternates)[0].DictionaryNumber(), 7);
  EXPECT_EQ(rig.Dump((*alternates)[1].sourceTokens), "Word:sleep");
  EXPECT_EQ((*alternates)[1].targetTokens, std::vector<TokenId>{out[4]});
  EXPECT_EQ((*alternates)[1].PublicSymbol(), 9u);
  EXPECT_EQ((*alternates)[1].AlignmentKind(), 2u);
}

TEST(SentenceDriver, AnUntranslatedSentencePassesThroughWithEmptyAlternates) {
  DriverRig rig(BlanksThenCatsSleep());
  rig.steps.parses = {[] { return kParseRunNoUsableParse; }};
  const std::vector<TokenId> out = rig.PullSentence();
  EXPECT_EQ(rig.Dump(out),
            "Space: |Newline:\\x0A|Word:Cats|Space: |Word:sleep|Period:.|EndOfSentence");
  const auto alternates = rig.AlternatesOf(out.back());
  // An untranslated sentence still gets a list, and the list is empty. That differs from having
  // none, as in the analysis-only test below.
  ASSERT_TRUE(alternates);
  EXPECT_TRUE(alternates->empty());
}

TEST(SentenceDriver, PartialParsesAreTranslations) {
  DriverRig rig(CatsSleep());
  ScriptTranslation(rig.steps);
  rig.steps.parses = {[] { return kParseRunPartial; }};
  EXPECT_EQ(rig.Dump(rig.PullSentence()),
            "Word:Los gatos|Word: |Word:duermen|Word:.|EndOfSentence");
}

TEST(SentenceDriver, TheLastSentenceMayEndWithTheEndOfInput) {
  DriverRig rig({Tok(TokenKind::Word, u"Go"), Tok(TokenKind::Period, u".")});
  // With no alignment records the whole target is one gap, so "Vaya." comes out as a single Word
  // token with its period.
  rig.steps.target = "Vaya.";
  EXPECT_EQ(rig.Dump(rig.PullAll()), "Word:Vaya.|EOF");
}

TEST(SentenceDriver, WithoutAParserEverySentencePassesThrough) {
  DriverRig rig(CatsSleep());
  // Replaces the rig's scripted steps by the default ones, which have no parser to call here.
  rig.driver.SetCoreSteps(&DefaultSentenceCoreSteps());
  EXPECT_EQ(rig.Dump(rig.PullAll()), "Word:Cats|Space: |Word:sleep|Period:.|EndOfSentence|EOF");
}

// At speed 0 the driver gets a second try at speed 25, both when a limit is hit and when no parse
// is found. The settings are changed for the tries and must read as before once the sentence is
// out.
TEST(SentenceDriver, ALimitAtSpeedZeroIsRetriedAtSpeed25) {
  struct Row {
    const char* what;
    std::vector<std::function<int32_t()>> parses;
    bool translated;
  };
  const Row rows[] = {
      {"no parse at first",
       {[] { return kParseRunNoUsableParse; }, [] { return kParseRunComplete; }},
       true},
      {"a work limit at first",
       {[]() -> int32_t { throw HitLimitException(); }, [] { return kParseRunComplete; }},
       true},
      {"the retry hits a limit too",
       {[]() -> int32_t { throw HitLimitException(); },
        []() -> int32_t { throw HitLimitException(); }},
       false},
      {"the retry finds no parse either",
       {[] { return kParseRunNoUsableParse; }, [] { return kParseRunNoUsableParse; }},
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    DriverRig rig(CatsSleep());
    ScriptTranslation(rig.steps);
    rig.steps.parses = row.parses;
    rig.SetSpeed(0);
    const std::string out = rig.Dump(rig.PullSentence());
    EXPECT_EQ(out.find("Los gatos") != std::string::npos, row.translated) << out;
    // A limit that stays has the sentence cut smaller and tried again (below).
    ASSERT_GE(rig.steps.calls.size(), 2u);
    // The first try may not fall back to fragments; the retry may.
    EXPECT_EQ(rig.steps.calls[0].speed, 0);
    EXPECT_EQ(rig.steps.calls[0].fallbackAllowed, 0);
    EXPECT_EQ(rig.steps.calls[1].speed, 25);
    EXPECT_EQ(rig.steps.calls[1].fallbackAllowed, 1);
    EXPECT_EQ(rig.driver.GetTranslationParams().speed, 0);
    EXPECT_EQ(rig.driver.GetTranslationParams().fallbackAllowed, 1);
  }
}

// The first exception leads to the retry and the second leaves NextToken altogether. The driver
// must restore speed and fallback on that way out too, or later sentences would run with the
// settings of the retry.
TEST(SentenceDriver, SpeedAndFallbackComeBackWhenTheRetryThrows) {
  DriverRig rig(CatsSleep());
  rig.steps.parses = {[]() -> int32_t { throw HitLimitException(); },
                      []() -> int32_t { throw LockAttemptFailed(nullptr); }};
  rig.SetSpeed(0);
  TokenId token = 0;
  EXPECT_THROW(rig.driver.NextToken(&token), LockAttemptFailed);
  EXPECT_EQ(rig.driver.GetTranslationParams().speed, 0);
  EXPECT_EQ(rig.driver.GetTranslationParams().fallbackAllowed, 1);
}

// The first try at speed 0 forbids fallback whatever the caller chose. The retry must go back to
// the caller's value and not simply to 1, which the row with 0 would show.
TEST(SentenceDriver, FallbackKeepsItsOwnValueOnEveryExit) {
  for (uint8_t fallback : {0, 1}) {
    // Widened to int because a uint8_t would be printed as a character.
    SCOPED_TRACE(int{fallback});
    DriverRig rig(CatsSleep());
    TranslationParams params = rig.driver.GetTranslationParams();
    params.speed = 0;
    params.fallbackAllowed = fallback;
    rig.driver.SetTranslationParams(params);
    rig.steps.parses = {[] { return kParseRunNoUsableParse; }, [] { return kParseRunComplete; }};
    rig.PullSentence();
    ASSERT_EQ(rig.steps.calls.size(), 2u);
    EXPECT_EQ(rig.steps.calls[1].fallbackAllowed, fallback);
    EXPECT_EQ(rig.driver.GetTranslationParams().fallbackAllowed, fallback);
  }
}

TEST(SentenceDriver, AtOtherSpeedsALimitHasTheSentenceTranslatedInHalves) {
  // Halves of four words, cut at the semicolon: "Cats sleep;" and " dogs bark.".
  DriverRig rig({Tok(TokenKind::Word, u"Cats"), Tok(TokenKind::Space, u" "),
                 Tok(TokenKind::Word, u"sleep"), Tok(TokenKind::Semicolon, u";"),
                 Tok(TokenKind::Space, u" "), Tok(TokenKind::Word, u"dogs"),
                 Tok(TokenKind::Space, u" "), Tok(TokenKind::Word, u"bark"),
                 Tok(TokenKind::Period, u"."), Bare(TokenKind::EndOfSentence)});
  // The last scripted parse serves for further calls too: the whole sentence hits the limit, then
  // both halves parse completely, three calls from two entries.
  rig.steps.parses = {[]() -> int32_t { throw HitLimitException(); },
                      [] { return kParseRunComplete; }};
  rig.steps.target = "X";
  // Any retry at speed 25 belongs to speed 0; from 49 the driver goes straight to cutting the
  // sentence.
  rig.SetSpeed(49);
  const std::vector<TokenId> out = rig.PullSentence();
  // Each half yields its own "X". The blank after the semicolon is not translated with either half
  // but passed on between them, so the two results do not run together.
  EXPECT_EQ(rig.Dump(out), "Word:X|Space: |Word:X|EndOfSentence");
  ASSERT_EQ(rig.steps.calls.size(), 3u);
  // Blanks are not among the words a parse is given. The first half also ends in a word that no
  // source token supplied, while the second half ends in the sentence's own period.
  EXPECT_EQ(rig.steps.calls[1].words, "Cats|sleep|;|zxjCR");
  EXPECT_FALSE(rig.steps.calls[1].continuesSentence);
  EXPECT_EQ(rig.steps.calls[2].words, "dogs|bark|.");
  EXPECT_TRUE(rig.steps.calls[2].continuesSentence);
  EXPECT_EQ(rig.driver.GetTranslationParams().speed, 49);
  EXPECT_EQ(rig.report.Warnings(),
            (std::vector<SentenceWarning>{
                {GetTokenSerial(out.back()),
                 "sentence translated in 2 pieces: the sentence was too hard to parse in one go"}}));
}

// What a failure leads to: the source tokens come out silently, they come out with one warning, or
// the exception reaches the caller of NextToken.
enum class Outcome { PassesThrough, PassesThroughWithWarning, Propagates };

// Runs the seven failures in the parse and in generation, at speed 0 with its retry and at speed
// 49 without, 28 rigs in all. The outcome must depend on the kind of failure alone, not on where
// or at which speed it happens.
TEST(SentenceDriver, FailuresInsideASentence) {
  struct Row {
    const char* what;
    std::function<void()> fail;
    Outcome outcome;
    const char* cause;
  };
  const Row rows[] = {
      // Cut down to single tokens ("Cats", " sleep", "."), each of which fails too.
      {"a work limit", [] { throw HitLimitException(); }, Outcome::PassesThroughWithWarning,
       "sentence left untranslated, even in 3 pieces: the sentence was too hard to parse in one "
       "go"},
      {"lack of memory", [] { throw std::bad_alloc(); }, Outcome::PassesThrough, ""},
      {"a failure of the core", [] { throw std::runtime_error("x"); }, Outcome::PassesThrough, ""},
      {"a damaged dictionary", [] { throw CorruptDictionary("bad header at 12"); },
       Outcome::PassesThroughWithWarning,
       "sentence left untranslated: corrupt compiled dictionary: bad header at 12"},
      {"a file error", [] { throw FileAccessDenied("/data/user.dic"); },
       Outcome::PassesThroughWithWarning,
       "sentence left untranslated: file error 13 on \"/data/user.dic\""},
      {"a lock that cannot be taken", [] { throw LockAttemptFailed(nullptr); }, Outcome::Propagates,
       ""},
      {"no token serials left", [] { throw TokenSerialsExhausted(); }, Outcome::Propagates, ""},
  };
  for (const Row& row : rows) {
    for (const bool inGeneration : {false, true}) {
      for (const uint16_t speed : {0, 49}) {
        SCOPED_TRACE(std::string(row.what) + (inGeneration ? " in generation" : " in the parse") +
                     " at speed " + std::to_string(speed));
        DriverRig rig(CatsSleep());
        ScriptTranslation(rig.steps);
        rig.SetSpeed(speed);
        if (inGeneration) {
          // The parse is left as the rig has it, so the driver gets as far as generation before
          // the failure.
          rig.steps.beforeGenerate = row.fail;
        } else {
          // The return only satisfies the signature; in these rows fail() throws first. Capturing
          // by reference is enough, as the rig dies before the row does.
          rig.steps.parses = {[&]() -> int32_t {
            row.fail();
            return kParseRunComplete;
          }};
        }
        if (row.outcome == Outcome::Propagates) {
          TokenId token = 0;
          EXPECT_ANY_THROW(rig.driver.NextToken(&token));
          EXPECT_TRUE(rig.report.Warnings().empty());
          // No sentence came out, so there are no tokens for the checks below.
          continue;
        }
        const std::vector<TokenId> out = rig.PullSentence();
        // The full source comes out although a target was scripted: nothing half translated may be
        // left in the output.
        EXPECT_EQ(rig.Dump(out), "Word:Cats|Space: |Word:sleep|Period:.|EndOfSentence");
        if (row.outcome == Outcome::PassesThroughWithWarning) {
          // Reported once, not once per try.
          EXPECT_EQ(rig.report.Warnings(),
                    (std::vector<SentenceWarning>{{GetTokenSerial(out.back()), row.cause}}));
        } else {
          EXPECT_TRUE(rig.report.Warnings().empty());
        }
        // Holds for 0 as well as 49, so a failure during the retry cannot leave 25 behind.
        EXPECT_EQ(rig.driver.GetTranslationParams().speed, speed);
        EXPECT_EQ(rig.driver.GetTranslationParams().fallbackAllowed, 1);
      }
    }
  }
}

TEST(SentenceDriver, AnalysisOnlyPassesOnTheBlanksAndTheEndAndRecordsUnknownWords) {
  DriverRig rig(BlanksThenCatsSleep());
  std::set<uint32_t> undefined;
  rig.driver.SetAnalysisOnly(1);
  rig.driver.SetUndefinedWordSet(&undefined);
  // The words that the rig's dictionary lookup will report as unknown, matched by text.
  rig.driver.unknownTexts = {"sleep"};
  const std::vector<TokenId> out = rig.PullSentence();
  EXPECT_EQ(rig.Dump(out), "Space: |Newline:\\x0A|EndOfSentence");
  EXPECT_TRUE(rig.steps.calls.empty());
  // The driver's own list is emptied once its words are in the set, so they are not recorded again
  // with the next sentence.
  EXPECT_TRUE(rig.driver.UnknownWords().empty());
  // "sleep" is the fifth token the source made: serials count from 1.
  EXPECT_EQ(undefined, std::set<uint32_t>{5});
}

TEST(SentenceDriver, AnUntranslatableSentenceInAnalysisOnlyModeStoresNoAlternates) {
  // The separator makes the sentence untranslatable. Its tokens then all pass through, even the
  // word, which a translatable sentence in this mode holds back.
  DriverRig rig({Tok(TokenKind::Word, u"a"), Tok(TokenKind::Separator, u"|"),
                 Bare(TokenKind::EndOfSentence)});
  rig.driver.SetAnalysisOnly(1);
  const std::vector<TokenId> out = rig.PullSentence();
  EXPECT_EQ(rig.Dump(out), "Word:a|Separator:\\||EndOfSentence");
  EXPECT_FALSE(rig.AlternatesOf(out.back()));
}

TEST(SentenceDriver, UnknownWordsThatMatchNoTokenAreNotRecorded) {
  DriverRig rig(CatsSleep());
  std::set<uint32_t> undefined;
  rig.driver.SetUndefinedWordSet(&undefined);
  // Pairs of a text and its offset in "Cats sleep.". "Cats" at 0 is the first token, serial 1.
  // Offset 999 lies past the end, and 6 falls inside "sleep", which starts at 5, so neither names
  // a token.
  rig.driver.extraUnknown = {{"Cats", 0}, {"ghost", 999}, {"leep", 6}};
  rig.PullSentence();
  EXPECT_EQ(undefined, std::set<uint32_t>{1});
}

// Without a set to receive them the unknown words still have to be cleared after the sentence, or
// the list would grow from one sentence to the next.
TEST(SentenceDriver, UnknownWordsAreForgottenWithoutASet) {
  DriverRig rig(CatsSleep());
  rig.driver.unknownTexts = {"Cats"};
  rig.PullSentence();
  EXPECT_TRUE(rig.driver.UnknownWords().empty());
}

TEST(SentenceDriver, PolitenessPicksTheDictionaryVariant) {
  // Politeness values go in pairs: 0 and 1 select variant 2, 2 and 3 select 5, 4 and 5 select 1.
  const std::pair<uint32_t, uint32_t> rows[] = {{0, 2}, {1, 2}, {2, 5}, {3, 5}, {4, 1}, {5, 1}};
  for (const auto& [politeness, variant] : rows) {
    SCOPED_TRACE(politeness);
    DriverRig rig(CatsSleep());
    const std::vector<Dictionary_EX> dictionaries = NumberedDictionaries({1, 100});
    rig.driver.SetDictionaries(dictionaries);
    TranslationParams params = rig.driver.GetTranslationParams();
    params.politeness = politeness;
    rig.driver.SetTranslationParams(params);
    rig.PullSentence();
    // Read back through the test's own dictionary objects, so the variant the driver sets must
    // show there, and in both dictionaries.
    for (const Dictionary_EX& dictionary : dictionaries)
      EXPECT_EQ(dictionary.GetUserValue(), variant);
  }
}

}  // namespace
