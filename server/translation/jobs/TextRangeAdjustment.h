// How a range of a client's text follows an insertion or removal of text.
#pragma once

#include <cstdint>

// A stretch of text in UTF-16 code units.
struct TextRange {
  uint32_t start = 0;
  uint32_t length = 0;

  friend bool operator==(const TextRange&, const TextRange&) = default;
};

// The text changed by delta characters (negative deltas in unsigned 32-bit arithmetic) at
// position. A range that starts before position grows by delta when it reaches past position.
// A range that starts at or after position grows by delta when extend is set and it starts
// within the delta characters after position (an insertion at the range's own start stretches
// it); otherwise it moves by delta.
inline void AdjustRangeForTextChange(uint32_t& start, uint32_t& length, uint32_t position,
                                     uint32_t delta, bool extend) {
  if (start < position) {
    if (start + length > position) length += delta;
    return;
  }
  if (extend && start < position + delta) {
    length += delta;
  } else {
    start += delta;
  }
}

inline void AdjustRangeForTextChange(TextRange& range, uint32_t position, uint32_t delta,
                                     bool extend) {
  AdjustRangeForTextChange(range.start, range.length, position, delta, extend);
}
