// The 96-bit feature set that describes a paraphrase's features, a dictionary's subject area and
// the features active in a sentence.
#pragma once

#include <cassert>
#include <cstdint>

// Bit k (0 to 95) is bit k % 32 of words[k / 32]; feature i (1 to 80) is bit i - 1. Bits 80 to
// 95 are stored and merged but never stand for a feature. Compiled dictionaries and the sentence
// state keep this exact layout of three words.
struct FeatureMask {
  static constexpr uint32_t kBitCount = 96;
  static constexpr uint32_t kFeatureCount = 80;

  uint32_t words[3] = {};

  bool HasBit(uint32_t bit) const {
    assert(bit < kBitCount && "a feature mask has 96 bits");
    return ((words[bit / 32] >> (bit % 32)) & 1u) != 0;
  }

  void SetBit(uint32_t bit) {
    assert(bit < kBitCount && "a feature mask has 96 bits");
    words[bit / 32] |= 1u << (bit % 32);
  }

  // Feature i is bit i - 1.
  bool HasFeature(uint32_t feature) const { return HasBit(feature - 1); }
  void SetFeature(uint32_t feature) { SetBit(feature - 1); }

  bool IsClear() const { return (words[0] | words[1] | words[2]) == 0; }

  FeatureMask& operator|=(const FeatureMask& other) {
    for (int i = 0; i < 3; ++i) words[i] |= other.words[i];
    return *this;
  }

  friend bool operator==(const FeatureMask&, const FeatureMask&) = default;
};

// The features a dictionary's subject area stands for. It has the layout of a feature mask, and
// the translator merges it into each sentence's active features as one.
using CategoryMask = FeatureMask;
