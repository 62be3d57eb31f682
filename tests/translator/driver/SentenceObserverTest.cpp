// The outcome of each sentence as the driver tells it to its observer: parsed whole, made of
// fragments, or passed on untranslated, with the sentence's tokens, pieces and unknown words.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DriverDoubles.h"
#include "core/features/HitLimitException.h"
#include "translator/driver/SentenceObserver.h"

namespace {

// A report turned into plain text and counts, so that it can be checked after the sentence is over
// without holding on to the driver's data.
struct SeenSentence {
  SentenceOutcome outcome;
  std::string source;
  std::string output;
  size_t pieces;
  std::string unknown;  // the unknown words, blank-separated; "(not looked up)"
};

class RecordingObserver : public SentenceObserver {
 public:
  // Keeps a reference to the rig, which it needs to turn token ids into text. The rig must outlive
  // the observer; the tests declare it first.
  explicit RecordingObserver(const DriverRig& rig) : rig_(rig) {}

  void SentenceDone(const SentenceReport& report) override {
    std::string unknown = "(not looked up)";
    // A null list means that the words were never looked up, an empty one that all were known. The
    // two stay apart as "(not looked up)" and an empty string.
    if (report.unknownWords != nullptr) {
      unknown.clear();
      for (const SentenceText20& word : *report.unknownWords)
        unknown += (unknown.empty() ? "" : " ") + word.text;
    }
    seen.push_back({report.outcome, rig_.Dump(report.sourceTokens), rig_.Dump(report.outputTokens),
                    report.pieces.size(), unknown});
  }

  std::vector<SeenSentence> seen;

 private:
  const DriverRig& rig_;
};

// One record ties "Los gatos" (0 to 9) to "Cats" (0 to 4). The rest of the target, " duermen.",
// has no record and becomes one gap token, so two output tokens go with one piece.
void ScriptTranslation(ScriptedCoreSteps& steps) {
  steps.target = "Los gatos duermen.";
  AlignmentRecord cats;
  cats.targetLength = 9;
  cats.sourceLength = 4;
  steps.records = {cats};
}

// The outcome comes from the try that settled the sentence, not from the first one: a limit
// followed by a complete parse counts as parsed whole.
TEST(SentenceObserver, EachOutcomeIsToldWithTheSentenceAndItsPieces) {
  struct Row {
    const char* what;
    std::vector<std::function<int32_t()>> parses;
    SentenceOutcome outcome;
  };
  const Row rows[] = {
      {"a whole parse", {[] { return kParseRunComplete; }}, SentenceOutcome::kParsedWhole},
      {"fragments at once", {[] { return kParseRunPartial; }}, SentenceOutcome::kFragments},
      // At speed 0 the first try must parse whole; the retry may fall back on fragments.
      {"fragments on the retry",
       {[] { return kParseRunNoUsableParse; }, [] { return kParseRunPartial; }},
       SentenceOutcome::kFragments},
      {"a whole parse on the retry after a limit",
       {[]() -> int32_t { throw HitLimitException(); }, [] { return kParseRunComplete; }},
       SentenceOutcome::kParsedWhole},
      {"no parse at all",
       {[] { return kParseRunNoUsableParse; }, [] { return kParseRunNoUsableParse; }},
       SentenceOutcome::kUntranslated},
      {"a limit on the retry too",
       {[]() -> int32_t { throw HitLimitException(); },
        []() -> int32_t { throw HitLimitException(); }},
       SentenceOutcome::kUntranslated},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    DriverRig rig(CatsSleep());
    ScriptTranslation(rig.steps);
    rig.steps.parses = row.parses;
    // Speed 0 gives the rows with two scripted parses their second try. The first two rows succeed
    // at once and need no retry.
    rig.SetSpeed(0);
    rig.driver.unknownTexts = {"sleep"};
    RecordingObserver observer(rig);
    rig.driver.SetSentenceObserver(&observer);
    rig.PullSentence();

    // One report for the sentence, however many tries it took.
    ASSERT_EQ(observer.seen.size(), 1u);
    const SeenSentence& seen = observer.seen[0];
    EXPECT_EQ(seen.outcome, row.outcome);
    EXPECT_EQ(seen.source, "Word:Cats|Space: |Word:sleep|Period:.|EndOfSentence");
    EXPECT_EQ(seen.unknown, "sleep");  // once, also after a retry
    if (row.outcome == SentenceOutcome::kUntranslated) {
      // The source tokens do pass through to the reader, but the report counts only translated
      // output. The sentence end is listed with the source and not with the output, in the
      // translated case too.
      EXPECT_EQ(seen.output, "");
      EXPECT_EQ(seen.pieces, 0u);
    } else {
      EXPECT_EQ(seen.output, "Word:Los gatos|Word: duermen.");
      EXPECT_EQ(seen.pieces, 1u);
    }
  }
}

TEST(SentenceObserver, ASentenceThatIsNeverParsedIsUntranslated) {
  // A separator line is never translated.
  DriverRig rig({Tok(TokenKind::Word, u"w"), Tok(TokenKind::Separator, u"|"),
                 Bare(TokenKind::EndOfSentence)});
  RecordingObserver observer(rig);
  rig.driver.SetSentenceObserver(&observer);
  rig.PullSentence();
  // The sentence is turned away before the parser is called, hence also before its words are
  // looked up, which the last check shows.
  EXPECT_TRUE(rig.steps.calls.empty());
  ASSERT_EQ(observer.seen.size(), 1u);
  EXPECT_EQ(observer.seen[0].outcome, SentenceOutcome::kUntranslated);
  EXPECT_EQ(observer.seen[0].unknown, "(not looked up)");
}

TEST(SentenceObserver, EverySentenceIsToldOnceInOrder) {
  std::vector<ScriptedToken> items = CatsSleep();
  for (const ScriptedToken& token : CatsSleep()) items.push_back(token);
  DriverRig rig(items);
  ScriptTranslation(rig.steps);
  rig.SetSpeed(0);
  // The first sentence parses whole; the second finds no parse on either try.
  rig.steps.parses = {[] { return kParseRunComplete; }, [] { return kParseRunNoUsableParse; }};
  RecordingObserver observer(rig);
  rig.driver.SetSentenceObserver(&observer);
  rig.PullAll();

  ASSERT_EQ(observer.seen.size(), 3u);  // the two sentences, then the end of input alone
  EXPECT_EQ(observer.seen[0].outcome, SentenceOutcome::kParsedWhole);
  EXPECT_EQ(observer.seen[1].outcome, SentenceOutcome::kUntranslated);
  EXPECT_EQ(observer.seen[1].source, "Word:Cats|Space: |Word:sleep|Period:.|EndOfSentence");
  // The end of input makes a sentence of its own here because the sentence before it already had
  // its end token.
  EXPECT_EQ(observer.seen[2].source, "EOF");
}

}  // namespace
