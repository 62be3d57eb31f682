/*
 * Sizes and clears both bit tables; 65 words need rows of two units.
 */
#include "translator/parser/UsableParts.h"

void UsableParts::Reset(uint32_t wordCount) {
  rowWords_ = (wordCount + 63) / 64;
  byFirst_.assign(static_cast<size_t>(wordCount) * rowWords_, 0);
  byLast_.assign(static_cast<size_t>(wordCount) * rowWords_, 0);
}
