// The record through which a job's decoded preferences reach the translation core.
#pragma once

#include <cstdint>

#include "translator/DictionaryScoreTable.h"

// W, the learning factor of the score features: the user-learning weight of a record whose
// learning count was never set, and the unit of SetUserLearning.
inline constexpr float kUserLearningFactor = 0.11f;

// A value: a copy copies every field, the score table entry by entry.
struct TranslationParams {
  DictionaryScoreTable dictionaryScores;
  uint32_t userLearningCount = 20;
  float userLearningWeight = kUserLearningFactor;
  uint16_t topParseCount = 1;  // best parses kept per sentence
  uint8_t dialogDomainFlag = 0;
  uint8_t fallbackAllowed = 1;  // a fragment analysis when no parse covers the sentence
  uint16_t speed = 10;          // 0..99; picks the parse limits of a sentence
  uint8_t showGLOMs = 1;
  uint32_t politeness = 5;           // 0..5
  uint32_t imperativePlurality = 0;  // 0 singular, 1 plural

  // count = n, weight = n x W x 0.01 in 32-bit floating point.
  void SetUserLearning(uint32_t n);

  friend bool operator==(const TranslationParams&, const TranslationParams&) = default;
};

// The speed value of a TranslationSpeed percentage: percentage x 0.01 x 100 in double
// arithmetic with 0.01 held as a float, truncated, so 100, 75, 50, 25 and 0 give 99, 74, 49, 24
// and 0. A percentage outside 0..100 counts as the nearer end.
uint16_t SpeedFromPercentage(int32_t percentage);

// The user-learning count of a LearningStrength step 0, 1 or 2 (8, 20 or 50); 0 for any other
// step, which keeps the record's default.
uint32_t UserLearningCountOfStrength(int32_t learningStrength);
