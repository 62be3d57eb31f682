#include <gtest/gtest.h>

#include "translator/lexical/ParseLimits.h"

namespace {

struct LimitsCase {
  uint16_t words;
  uint16_t speed;
  uint16_t beamWidth;
  float beamMargin;
  float pruneMargin;
};

TEST(ParseLimitsTest, TableOfLengthsAndSpeeds) {
  const LimitsCase cases[] = {
      {4, 49, 12, 5.4f, 3.0f},       // S5: no slowing term, no halving
      {4, 0, 0, 0.0f, 3.0e38f},      // S0: no beam, no pruning
      {4, 99, 1, 0.0f, 1.5f},        // S10: halved
      {4, 4, 0, 0.0f, 3.0e38f},      // speed 4 still rounds to S0
      {4, 5, 19, 6.0f, 7.0f},        // S1: 3 + 4
      {24, 49, 14, 1.37f, 2.53f},    // the row's jump at S5 is kept
      {22, 30, 13, 4.0f, 4.53f},     // S3: 2.53 + 2
      {45, 85, 2, 1.0f, 1.57f / 2},  // S9 halves the base
      {60, 20, 8, 2.3f, 3.3f},       // 55 words and more: the last row
      {1000, 120, 1, 0.0f, 0.15f},   // speeds above 99 stay in the fastest class
      {0, 50, 12, 5.4f, 3.0f},
  };
  for (const LimitsCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.words << " words at speed " << c.speed);
    const ParseLimits limits = ParseLimitsFor(c.words, c.speed);
    EXPECT_EQ(limits.beamWidth, c.beamWidth);
    EXPECT_FLOAT_EQ(limits.beamMargin, c.beamMargin);
    EXPECT_FLOAT_EQ(limits.pruneMargin, c.pruneMargin);
  }
}

}  // namespace
