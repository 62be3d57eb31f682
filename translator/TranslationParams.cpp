// The record through which a job's decoded preferences reach the translation core.
#include "translator/TranslationParams.h"

#include <algorithm>

void TranslationParams::SetUserLearning(uint32_t n) {
  userLearningCount = n;
  userLearningWeight = static_cast<float>(n) * kUserLearningFactor * 0.01f;
}

uint16_t SpeedFromPercentage(int32_t percentage) {
  // Clamped first: a double outside the range of the result has no defined conversion.
  const int32_t clamped = std::clamp(percentage, 0, 100);
  constexpr float kPercent = 0.01f;
  return static_cast<uint16_t>(static_cast<double>(clamped) * static_cast<double>(kPercent) *
                               100.0);
}

uint32_t UserLearningCountOfStrength(int32_t learningStrength) {
  switch (learningStrength) {
    case 0:
      return 8;
    case 1:
      return 20;
    case 2:
      return 50;
    default:
      return 0;
  }
}
