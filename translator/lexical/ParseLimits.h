// How hard the parser works on a sentence: the beam and pruning limits chosen by the sentence's
// length and the translation speed.
#pragma once

#include <cstdint>

struct ParseLimits {
  uint16_t beamWidth = 0;  // best entries a cell keeps; 0 turns item scoring and the beam off
  float beamMargin = 0.0f;
  float pruneMargin = 0.0f;  // of n-best selection
};

// The limits for wordCount words at speed 0 (slowest, no beam, no pruning) to 99 (fastest).
ParseLimits ParseLimitsFor(uint16_t wordCount, uint16_t speed);
