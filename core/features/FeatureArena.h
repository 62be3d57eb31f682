// The store of the packed feature bundles of one chart cell, addressed by 16-bit byte offsets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/features/FeatureBundle.h"
#include "core/features/FeatureTables.h"

// Bundles are appended one after another. Offset 0 means no bundle: the first bundle goes to
// offset 2, and the two bytes at offset 0 stay zero, so offset 0 reads as the empty bundle.
// Used by one parse on one thread.
class FeatureArena {
public:
  // The store stops taking bundles once this many bytes are in use.
  static constexpr uint16_t kByteLimit = 65000;
  // Extra room each time the buffer grows.
  static constexpr uint16_t kGrowth = 256;

  // The tables tell how many words a bundle's head stands for; they must outlive the arena.
  explicit FeatureArena(const FeatureTables& tables) : tables_(&tables) {}

  // Appends a copy of a packed bundle and returns its offset. Throws HitLimitException when
  // kByteLimit bytes or more are already in use, std::invalid_argument for no bundle or one
  // shorter than its head says.
  uint16_t Store(std::span<const uint16_t> bundle);

  // The bundle stored at an offset (0 gives the empty bundle). Throws std::out_of_range for an
  // offset where no bundle can start or whose bundle runs past the bytes in use.
  // Inline: the parser reads bundles for every pair of items it joins.
  std::span<const uint16_t> Bundle(uint16_t offset) const {
    static constexpr uint16_t kEmptyBundle[1] = {0};
    if (offset == 0) return kEmptyBundle;
    if (offset % 2 != 0 || offset >= length_) ThrowNoBundleAt(offset);
    const size_t first = offset / 2;
    const size_t words = FeatureBundle::PackedWords(*tables_, words_[first]);
    if (first + words > length_ / 2u) ThrowBundlePastEnd(offset);
    return std::span<const uint16_t>(words_.data() + first, words);
  }

  uint16_t Length() const { return length_; }      // bytes in use
  uint16_t Capacity() const { return capacity_; }  // bytes allocated

private:
  [[noreturn, gnu::cold]] static void ThrowNoBundleAt(uint16_t offset);
  [[noreturn, gnu::cold]] static void ThrowBundlePastEnd(uint16_t offset);

  const FeatureTables* tables_;
  std::vector<uint16_t> words_;  // the buffer, capacity_ / 2 words
  uint16_t capacity_ = 0;
  uint16_t length_ = 0;
};
