// Learning weights of user-dictionary forms: the learning step, and the weight a form's learning
// word stands for.
#pragma once

#include <cstdint>

// One learning step: w + (1 - w) * 0.0025 (the constant in single precision), at most 1.0.
// Callers store the result as a float.
double IncreaseLearningWeight(float w);

// The weight of a form with learning word `count` and flags `flags`: with any of the flags 0xB
// set, the signed low 16 bits of count divided by 2048; otherwise count is a use count and the
// weight is 0 after min(max(count, 0), 100) learning steps.
float LearningWeightOfForm(uint32_t count, uint32_t flags);

// The learning word that stores a weight as fixed point (flags 0xB): floor(weight * 2048) as a
// signed 16-bit value, sign-extended.
uint32_t FixedPointLearningWord(float weight);

inline constexpr uint32_t kFixedPointLearningFlags = 0xB;
