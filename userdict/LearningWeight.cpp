// Learning steps and the weights of learning words.
#include "userdict/LearningWeight.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kLearningStep = 0.0025f;
constexpr int32_t kMaxUseCountSteps = 100;
constexpr double kFixedPointScale = 2048.0;

}  // namespace

double IncreaseLearningWeight(float w) {
  // Each step closes a fixed share of the gap to 1, so gains shrink: 0 becomes 0.0025, then about
  // 0.00499.
  const double next = static_cast<double>(w) + (1.0 - static_cast<double>(w)) * kLearningStep;
  return next > 1.0 ? 1.0 : next;
}

float LearningWeightOfForm(uint32_t count, uint32_t flags) {
  if ((flags & kFixedPointLearningFlags) != 0) {
    return static_cast<float>(static_cast<int16_t>(count & 0xFFFF) / kFixedPointScale);
  }
  // A count with its top bit set turns negative and yields weight 0; the cap keeps use-count
  // weights below about 0.222.
  const int32_t steps = std::clamp(static_cast<int32_t>(count), 0, kMaxUseCountSteps);
  float weight = 0.0f;
  for (int32_t i = 0; i < steps; ++i) weight = static_cast<float>(IncreaseLearningWeight(weight));
  return weight;
}

uint32_t FixedPointLearningWord(float weight) {
  const double scaled = std::floor(static_cast<double>(weight) * kFixedPointScale);
  // Clamp before the cast, since converting an out-of-range double is undefined: 16.0 scales to
  // 32768 and is stored as 32767.
  const auto word = static_cast<int16_t>(std::clamp(scaled, -32768.0, 32767.0));
  return static_cast<uint32_t>(static_cast<int32_t>(word));
}
