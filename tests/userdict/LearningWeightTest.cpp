// Learning steps and the weights that learning words stand for.
#include "userdict/LearningWeight.h"

#include <gtest/gtest.h>

namespace {

TEST(LearningWeight, UseCountsBecomeFixedPointWords) {
  struct Case {
    uint32_t count, flags, word;
  } cases[] = {
      {1, 0, 5},        {100, 0, 453},     {1000, 0, 453},  {0, 0, 0},
      {0xFFFFFFFF, 0, 0},  // a negative use count takes no step
      {5, 0x1, 5},      {0xFFFFF800, 0x8, 0xFFFFF800},  // -1.0 stays -1.0
      {0x0003'0400, 0x2, 0x400},                        // only the low 16 bits count
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FixedPointLearningWord(LearningWeightOfForm(c.count, c.flags)), c.word)
        << c.count << "/" << c.flags;
  }
}

TEST(LearningWeight, OneStepAndTheCap) {
  EXPECT_FLOAT_EQ(static_cast<float>(IncreaseLearningWeight(0.0f)), 0.0025f);
  EXPECT_EQ(IncreaseLearningWeight(1.0f), 1.0);
  EXPECT_NE(LearningWeightOfForm(1, 0), LearningWeightOfForm(5, 1)) << "0.0025 against 5/2048";
}

}  // namespace
