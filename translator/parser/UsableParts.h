// Which chart cells can be a part of a longer span, kept as bit rows by a span's first word and
// by its last word, so that the splits of a span are found by ANDing two rows instead of
// visiting every middle word (most cells of a long sentence are empty).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

class UsableParts {
 public:
  // Sizes the rows for wordCount words, every cell unusable.
  void Reset(uint32_t wordCount);

  // extra and lastWord as in ChartCellIndex.
  void Set(uint32_t extra, uint32_t lastWord, bool usable) { Set(extra, lastWord, usable, usable); }
  // The same, with the cell usable as the left part of a split (asLeft) and as the right part
  // (asRight) apart: a cell that starts no binary rule is of no use on the left.
  void Set(uint32_t extra, uint32_t lastWord, bool asLeft, bool asRight);
  // Usable as a left part.
  bool Get(uint32_t extra, uint32_t lastWord) const;

  // Calls visit(k) for every split k of the span (extra, lastWord) whose parts are both usable:
  // left part (extra - k - 1, lastWord - k - 1), right part (k, lastWord); k ascending.
  template <typename Visit>
  void ForEachSplit(uint32_t extra, uint32_t lastWord, Visit visit) const;

 private:
  // Bit m of the AND of "starts at first, ends at m" and "starts at m + 1, ends at lastWord",
  // for word w of the row.
  uint64_t SplitWord(uint32_t first, uint32_t lastWord, uint32_t w) const;
  const uint64_t* ByFirst(uint32_t word) const { return &byFirst_[word * rowWords_]; }
  const uint64_t* ByLast(uint32_t word) const { return &byLast_[word * rowWords_]; }

  uint32_t rowWords_ = 0;
  std::vector<uint64_t> byFirst_;  // row: first word; bit: last word
  std::vector<uint64_t> byLast_;   // row: last word; bit: first word
};

inline uint64_t UsableParts::SplitWord(uint32_t first, uint32_t lastWord, uint32_t w) const {
  const uint64_t* left = ByFirst(first);
  const uint64_t* right = ByLast(lastWord);
  // Right parts start one word after the left part ends: shift their row down by one bit.
  uint64_t shifted = right[w] >> 1;
  if (w + 1 < rowWords_) shifted |= right[w + 1] << 63;
  uint64_t bits = left[w] & shifted;
  // Middle words run from first to lastWord - 1.
  const uint32_t low = first, high = lastWord - 1;
  if (w == low / 64) bits &= ~uint64_t{0} << (low % 64);
  if (w == high / 64 && high % 64 != 63) bits &= (uint64_t{1} << (high % 64 + 1)) - 1;
  return bits;
}

inline void UsableParts::Set(uint32_t extra, uint32_t lastWord, bool asLeft, bool asRight) {
  const uint32_t first = lastWord - extra;
  uint64_t& byFirst = byFirst_[first * rowWords_ + lastWord / 64];
  uint64_t& byLast = byLast_[lastWord * rowWords_ + first / 64];
  const uint64_t lastBit = uint64_t{1} << (lastWord % 64);
  const uint64_t firstBit = uint64_t{1} << (first % 64);
  if (asLeft) {
    byFirst |= lastBit;
  } else {
    byFirst &= ~lastBit;
  }
  if (asRight) {
    byLast |= firstBit;
  } else {
    byLast &= ~firstBit;
  }
}

inline bool UsableParts::Get(uint32_t extra, uint32_t lastWord) const {
  const uint32_t first = lastWord - extra;
  return ((ByFirst(first)[lastWord / 64] >> (lastWord % 64)) & 1u) != 0;
}

template <typename Visit>
void UsableParts::ForEachSplit(uint32_t extra, uint32_t lastWord, Visit visit) const {
  if (extra == 0) return;
  const uint32_t first = lastWord - extra;
  // k ascending is the middle word m = lastWord - k - 1 descending.
  for (uint32_t w = (lastWord - 1) / 64 + 1; w-- > first / 64;) {
    uint64_t bits = SplitWord(first, lastWord, w);
    while (bits != 0) {
      const uint32_t top = 63 - static_cast<uint32_t>(std::countl_zero(bits));
      bits &= ~(uint64_t{1} << top);
      visit(lastWord - 1 - (w * 64 + top));
    }
  }
}
