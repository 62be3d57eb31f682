// A mix-in through which a stage or record that keeps offsets into the caller's text is told that
// the text changed length.
#pragma once

#include <cstdint>

class TextOffsetAdjuster {
public:
  virtual ~TextOffsetAdjuster();

  // The caller's text changed length by delta characters at position. Implementations move the
  // offsets after position and stretch the ranges that span it; with flag set, a range that
  // starts within the delta characters after position is stretched instead of moved. The base
  // keeps no offsets and does nothing.
  virtual void AdjustOffsets(uint32_t position, uint32_t delta, bool flag);
};
