// Translation parameters: their defaults, the user-learning weight, and how a chain derives
// every field from the decoded preferences.
#include "translator/TranslationParams.h"

#include <gtest/gtest.h>

#include "TestDictionaries.h"
#include "core/records/DecorePrefs.h"
#include "support/PipelineSpies.h"
#include "translator/BasicTranslator.h"

namespace {

TEST(TranslationParams, DefaultsOfARecordNeverSet) {
  const TranslationParams params;
  EXPECT_FALSE(params.dictionaryScores.IsFinished());
  // A record never set has no scores, so the spread still holds its starting value.
  EXPECT_EQ(params.dictionaryScores.Spread(), -32768.0);
  EXPECT_TRUE(params.dictionaryScores.Scores().empty());
  EXPECT_EQ(params.userLearningCount, 20u);
  EXPECT_EQ(params.userLearningWeight, 0.11f) << "W itself, not 20 x W x 0.01";
  EXPECT_EQ(params.topParseCount, 1);
  EXPECT_EQ(params.dialogDomainFlag, 0);
  EXPECT_EQ(params.fallbackAllowed, 1);
  EXPECT_EQ(params.speed, 10);
  EXPECT_EQ(params.showGLOMs, 1);
  EXPECT_EQ(params.politeness, 5u);
  EXPECT_EQ(params.imperativePlurality, 0u);
}

TEST(TranslationParams, UserLearningWeightIsComputedInFloat) {
  struct Case {
    uint32_t n;
    float approximately;
  };
  // The middle row is the default count: 20 x 0.11 x 0.01 gives 0.022, a fifth of the 0.11 that a
  // record never set carries.
  for (const Case& c : {Case{8, 0.0088f}, Case{20, 0.022f}, Case{50, 0.055f}}) {
    TranslationParams params;
    params.SetUserLearning(c.n);
    EXPECT_EQ(params.userLearningCount, c.n);
    const float n = static_cast<float>(c.n);
    // This compares exactly, so the product must be formed in float and in this order; double
    // arithmetic or another grouping could round differently. The check after it allows for the
    // rounding of the decimal literal.
    EXPECT_EQ(params.userLearningWeight, n * 0.11f * 0.01f) << c.n;
    EXPECT_FLOAT_EQ(params.userLearningWeight, c.approximately) << c.n;
  }
}

// The float 0.01f lies slightly below 0.01, so 100 x 0.01f x 100.0 is just under 100 and truncates
// to 99.
TEST(TranslationParams, SpeedIsTheDoubleProductWithAFloatConstantTruncated) {
  struct Case {
    int32_t percentage;
    uint16_t speed;
  };
  // The last two rows go outside the percentage range: -5 gives 0 and 250 gives 99, the same as 0
  // and 100.
  const Case cases[] = {{100, 99}, {75, 74}, {50, 49}, {25, 24}, {0, 0},
                        {1, 0},    {99, 98}, {-5, 0},  {250, 99}};
  for (const Case& c : cases) {
    EXPECT_EQ(SpeedFromPercentage(c.percentage), c.speed) << c.percentage;
  }
  // Every setting from 1 to 100 is tried, because a change to rounding or to a double constant
  // would shift the results by one.
  for (int32_t s = 1; s <= 100; ++s) {
    const double expected = static_cast<double>(s) * static_cast<double>(0.01f) * 100.0;
    EXPECT_EQ(SpeedFromPercentage(s), static_cast<uint16_t>(expected)) << s;
    EXPECT_EQ(SpeedFromPercentage(s), s - 1) << "one less than the setting: " << s;
  }
}

// A chain's record, from a table of decoded preference records.
TEST(TranslationParams, AChainDerivesEveryFieldFromTheDecodedPreferences) {
  struct Case {
    const char* what;
    int32_t speed;
    int32_t learningStrength;
    uint8_t dialogDomain;
    uint8_t showGLOMs;
    int32_t politeness;
    int32_t plurality;
    uint16_t expectedSpeed;
    uint32_t expectedCount;
    float expectedWeight;
  };
  const float w = kUserLearningFactor;
  // Strengths 0, 1 and 2 select the counts 8, 20 and 50, with the weight computed from the count.
  // Any other strength leaves the default pair, so strengths 1 and 7 share the count 20 but differ
  // in weight: 20 x w x 0.01 against w itself.
  const Case cases[] = {
      {"decoder defaults", 50, 1, 0, 1, 5, 0, 49, 20, 20.0f * w * 0.01f},
      {"fastest, weak", 100, 0, 1, 0, 0, 1, 99, 8, 8.0f * w * 0.01f},
      {"faster, strong", 75, 2, 0, 1, 3, 1, 74, 50, 50.0f * w * 0.01f},
      {"better, unknown strength keeps the default pair", 25, 7, 0, 0, 4, 0, 24, 20, w},
      {"best, negative strength", 0, -1, 1, 1, 2, 0, 0, 20, w},
  };
  for (const Case& c : cases) {
    DecorePrefs prefs;
    prefs.dictionaries = NumberedDictionaries({10000, 1});
    prefs.translationSpeed = c.speed;
    prefs.learningStrength = c.learningStrength;
    prefs.dialogDomain = c.dialogDomain;
    prefs.showGLOMs = c.showGLOMs;
    prefs.politeness = c.politeness;
    prefs.imperativePlurality = c.plurality;
    // Settings the record does not carry: none of them may change it.
    prefs.useFuzzy = 1;
    prefs.fuzzyOfAnyFormality = 1;
    prefs.fuzzyStrength = 50;
    prefs.properNounMode = 2;

    CallLog log;
    ListSource source("source", &log, {});
    CollectingTerminalConsumer terminal("terminal", &log);
    BasicTranslator chain(&source, &terminal, prefs);
    // The chain is never run: the record is already complete once the constructor returns, so an
    // empty source is enough.
    const TranslationParams& params = chain.GetTranslationParams();

    EXPECT_EQ(params.speed, c.expectedSpeed) << c.what;
    EXPECT_EQ(params.userLearningCount, c.expectedCount) << c.what;
    EXPECT_EQ(params.userLearningWeight, c.expectedWeight) << c.what;
    EXPECT_EQ(params.dialogDomainFlag, c.dialogDomain) << c.what;
    EXPECT_EQ(params.showGLOMs, c.showGLOMs) << c.what;
    EXPECT_EQ(params.politeness, static_cast<uint32_t>(c.politeness)) << c.what;
    EXPECT_EQ(params.imperativePlurality, static_cast<uint32_t>(c.plurality)) << c.what;
    // No preference in the table feeds these two fields, so they must keep their defaults in every
    // row.
    EXPECT_EQ(params.topParseCount, 1) << c.what;
    EXPECT_EQ(params.fallbackAllowed, 1) << c.what;
    // The scores must equal a table built directly from the same preferences. The literal in the
    // next check pins one value without relying on that function.
    EXPECT_EQ(params.dictionaryScores, BasicTranslator::BuildDictionaryScores(prefs)) << c.what;
    EXPECT_EQ(params.dictionaryScores.Score(1), 1.0) << c.what;
  }
}

}  // namespace
