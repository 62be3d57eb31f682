/*
 * Turns a sentence's word count and the speed into beam and pruning limits. Both inputs are first
 * reduced to a class; the pair of classes then picks the beam's width and margin from two tables
 * of the same shape, while the pruning margin is computed from a base per length class and
 * adjusted by speed class. Nothing is kept between calls.
 */
#include "translator/lexical/ParseLimits.h"

#include <algorithm>

namespace {

constexpr int kLengthClasses = 12;  // five words a class, the last for 55 words and more
constexpr int kSpeedClasses = 11;   // ten speed values a class, rounded

// Tuned by hand per class; the cells that break the rows' trend are deliberate.
// clang-format off
constexpr uint16_t kBeamWidths[kLengthClasses][kSpeedClasses] = {
    {0, 19, 18, 17, 16, 12, 9, 9, 7, 4, 1},
    {0, 18, 17, 16, 15, 12, 9, 9, 6, 3, 1},
    {0, 17, 16, 15, 14, 12, 9, 8, 5, 3, 1},
    {0, 16, 15, 14, 13, 12, 9, 7, 4, 2, 1},
    {0, 15, 14, 13, 12, 14, 9, 6, 3, 2, 1},
    {0, 14, 13, 12, 12, 12, 9, 6, 3, 2, 1},
    {0, 13, 12, 11, 10,  9, 7, 5, 3, 2, 1},
    {0, 13, 11, 10,  9,  9, 6, 4, 2, 2, 1},
    {0, 13, 10,  9,  8,  7, 6, 3, 2, 2, 1},
    {0, 13, 10,  8,  7,  9, 6, 3, 2, 2, 1},
    {0, 13, 10,  8,  7,  7, 5, 3, 2, 2, 1},
    {0, 10,  8,  6,  6,  6, 4, 2, 2, 2, 1},
};
// clang-format on

constexpr float kBeamMargins[kLengthClasses][kSpeedClasses] = {
    {0.0f, 6.0f, 5.7f, 5.4f, 5.4f, 5.4f, 5.4f, 3.0f, 2.0f, 1.5f, 0.0f},
    {0.0f, 5.7f, 5.3f, 5.0f, 4.7f, 3.7f, 3.7f, 3.0f, 1.9f, 1.3f, 0.0f},
    {0.0f, 5.3f, 5.0f, 4.7f, 4.3f, 3.0f, 3.0f, 2.7f, 1.7f, 1.3f, 0.0f},
    {0.0f, 5.0f, 4.7f, 4.3f, 4.0f, 2.76f, 2.2f, 2.2f, 1.5f, 1.1f, 0.0f},
    {0.0f, 4.7f, 4.3f, 4.0f, 3.7f, 1.37f, 1.37f, 1.37f, 1.3f, 1.1f, 0.0f},
    {0.0f, 4.3f, 4.0f, 3.7f, 3.3f, 1.72f, 1.72f, 1.7f, 1.3f, 1.1f, 0.0f},
    {0.0f, 4.0f, 3.7f, 3.3f, 3.0f, 2.7f, 1.8f, 1.7f, 1.3f, 1.1f, 0.0f},
    {0.0f, 4.0f, 3.3f, 3.0f, 2.7f, 1.42f, 1.42f, 1.42f, 1.1f, 1.1f, 0.0f},
    {0.0f, 4.0f, 3.0f, 2.7f, 2.3f, 1.81f, 1.8f, 1.3f, 1.1f, 1.1f, 0.0f},
    {0.0f, 4.0f, 3.0f, 2.3f, 2.3f, 1.07f, 1.07f, 1.07f, 1.07f, 1.0f, 0.0f},
    {0.0f, 4.0f, 3.0f, 2.3f, 2.3f, 1.07f, 1.07f, 1.07f, 1.07f, 1.0f, 0.0f},
    {0.0f, 3.0f, 2.3f, 1.8f, 1.8f, 1.07f, 1.07f, 1.07f, 1.07f, 1.0f, 0.0f},
};

constexpr float kPruneMarginBases[kLengthClasses] = {3.0f,  3.0f,  3.0f,  1.91f, 2.53f, 3.41f,
                                                     2.34f, 1.71f, 1.66f, 1.57f, 1.31f, 0.3f};

// Speed 0 prunes nothing.
constexpr float kNoPruning = 3.0e38f;

}  // namespace

ParseLimits ParseLimitsFor(uint16_t wordCount, uint16_t speed) {
  const int length = std::min(wordCount / 5, kLengthClasses - 1);
  // Rounds to the nearest ten, so speeds 0 to 4 fall in class 0 and 95 upwards in class 10. For 23
  // words at speed 47, length is 4 and speedClass is 5, which gives width 14 and margin 1.37.
  const int speedClass = std::min((speed + 5) / 10, kSpeedClasses - 1);
  ParseLimits limits;
  limits.beamWidth = kBeamWidths[length][speedClass];
  // Width 0 switches the beam off, so the margin is forced to 0 whatever its table holds.
  limits.beamMargin = limits.beamWidth != 0 ? kBeamMargins[length][speedClass] : 0.0f;
  if (speedClass == 0) {
    limits.pruneMargin = kNoPruning;
  } else {
    float margin = kPruneMarginBases[length];
    // Slow classes widen the base by 4 down to 1, classes 5 to 8 use it as it stands, and 9 and 10
    // halve it: 12 words at speed 20 get 3.0 + 3 = 6.0.
    if (speedClass < 5) margin += static_cast<float>(5 - speedClass);
    if (speedClass > 8) margin *= 0.5f;
    limits.pruneMargin = margin;
  }
  return limits;
}
