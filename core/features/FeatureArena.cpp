// Appending packed bundles to a chart's bundle store and reading them back.
#include "core/features/FeatureArena.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/features/FeatureBundle.h"
#include "core/features/HitLimitException.h"

uint16_t FeatureArena::Store(std::span<const uint16_t> bundle) {
  if (bundle.empty()) throw std::invalid_argument("no feature bundle to store");
  const size_t words = FeatureBundle::PackedWords(*tables_, bundle[0]);
  if (words > bundle.size()) {
    throw std::invalid_argument("feature bundle is shorter than its head says");
  }
  const size_t size = 2 * words;
  if (length_ >= kByteLimit) throw HitLimitException();
  if (length_ == 0) length_ = 2;
  if (length_ + size > capacity_) {
    // length_ is below kByteLimit and size at most 26 bytes, so the capacity stays below 65536.
    // The first buffer leaves out the two bytes of offset 0 from its sum.
    const size_t used = words_.empty() ? 0 : length_;
    capacity_ = static_cast<uint16_t>(used + size + kGrowth);
    words_.resize(capacity_ / 2, 0);
  }
  const uint16_t offset = length_;
  std::copy_n(bundle.begin(), words, words_.begin() + offset / 2);
  length_ = static_cast<uint16_t>(length_ + size);
  return offset;
}

void FeatureArena::ThrowNoBundleAt(uint16_t offset) {
  throw std::out_of_range("no feature bundle starts at offset " + std::to_string(offset));
}

void FeatureArena::ThrowBundlePastEnd(uint16_t offset) {
  throw std::out_of_range("feature bundle at offset " + std::to_string(offset) +
                          " runs past the bytes in use");
}
