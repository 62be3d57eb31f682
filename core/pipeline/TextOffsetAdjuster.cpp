// A mix-in for stages and records that keep offsets into the caller's text.
#include "core/pipeline/TextOffsetAdjuster.h"

TextOffsetAdjuster::~TextOffsetAdjuster() = default;

void TextOffsetAdjuster::AdjustOffsets(uint32_t, uint32_t, bool) {}
