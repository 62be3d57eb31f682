// The decoded preferences of a translation job: the fixed record that the job translators and
// the translation core work from.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/model/Dictionary_EX.h"

// The settings part, which a translator chain copies whole. A value: copying it copies the
// dictionary handles (each copy holds its dictionary open), destroying it releases them.
struct DecoreSettings {
  std::vector<Dictionary_EX> dictionaries;  // in the order of their preference tags
  int32_t translationSpeed = 50;            // percentage: 100, 75, 50, 25 or 0
  // A group of four flag bytes: the first two both hold the HonorPriority preference (read
  // twice); the decoder leaves the last two 0.
  uint8_t honorPriorityA = 0;
  uint8_t honorPriorityB = 0;
  uint8_t reservedFlag = 0;
  uint8_t dialogDomain = 0;         // selects the dialog weights of the rule scores
  int32_t politeness = 5;           // 0 SpainInformal .. 5 Polite
  int32_t imperativePlurality = 0;  // 0 singular, 1 plural
  int32_t inputTextDomainType = 1;  // 0 general, 1 technical
  int32_t properNounMode = 1;       // 0 English, 1 Japanese, 2 JapEng; no effect on translation
  int32_t learningStrength = 1;     // step 0, 1 or 2; the decoder always writes 1
  std::array<int32_t, 3> furtherWords = {0, 2, 0};  // set by no preference, carried along
  uint8_t showGLOMs = 1;
  // The fuzzy-match settings have no effect on translation.
  uint8_t useFuzzy = 1;
  uint8_t fuzzyOfAnyFormality = 0;
  int32_t fuzzyStrength = 85;  // 50, 60, 70 or 85
};

inline constexpr int32_t kInputTextDomainGeneral = 0;
inline constexpr int32_t kInputTextDomainTechnical = 1;

// The whole record: the settings and a second dictionary list that dictionary opening empties
// and never fills. A chain copies only the settings part.
struct DecorePrefs : DecoreSettings {
  std::vector<Dictionary_EX> pendingDictionaries;
};
