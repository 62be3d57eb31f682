#include "translator/parser/UsableParts.h"

void UsableParts::Reset(uint32_t wordCount) {
  rowWords_ = (wordCount + 63) / 64;
  byFirst_.assign(static_cast<size_t>(wordCount) * rowWords_, 0);
  byLast_.assign(static_cast<size_t>(wordCount) * rowWords_, 0);
}

void UsableParts::Set(uint32_t extra, uint32_t lastWord, bool usable) {
  const uint32_t first = lastWord - extra;
  uint64_t& byFirst = byFirst_[first * rowWords_ + lastWord / 64];
  uint64_t& byLast = byLast_[lastWord * rowWords_ + first / 64];
  const uint64_t lastBit = uint64_t{1} << (lastWord % 64);
  const uint64_t firstBit = uint64_t{1} << (first % 64);
  if (usable) {
    byFirst |= lastBit;
    byLast |= firstBit;
  } else {
    byFirst &= ~lastBit;
    byLast &= ~firstBit;
  }
}

bool UsableParts::Get(uint32_t extra, uint32_t lastWord) const {
  const uint32_t first = lastWord - extra;
  return ((ByFirst(first)[lastWord / 64] >> (lastWord % 64)) & 1u) != 0;
}

bool UsableParts::AnySplit(uint32_t extra, uint32_t lastWord) const {
  if (extra == 0) return false;
  const uint32_t first = lastWord - extra;
  for (uint32_t w = first / 64; w <= (lastWord - 1) / 64; ++w) {
    if (SplitWord(first, lastWord, w) != 0) return true;
  }
  return false;
}
