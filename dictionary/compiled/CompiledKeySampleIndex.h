// A small in-memory sample of a compiled dictionary's sorted keys that lets a search take its
// first steps in one compact array instead of across the whole mapped file.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "dictionary/compiled/CompiledDictionaryImage.h"

// Holds the first eight bytes of every kStride-th key, folded as the key order folds them and
// packed big-endian (a key shorter than eight bytes is padded with 0), so comparing two packed
// values compares the keys' beginnings in key order. Where the packed beginnings cannot decide,
// the search compares the key in the file. About one byte per key.
class CompiledKeySampleIndex {
 public:
  static constexpr uint32_t kStride = 4;

  // Reads every kStride-th key of the image.
  explicit CompiledKeySampleIndex(const CompiledDictionaryImage& image);

  // The same position as image.KeyLowerBound(word): the first key not smaller than word over
  // the word's length, KeyCount() when there is none. word holds no NUL byte.
  uint32_t LowerBound(const CompiledDictionaryImage& image, std::string_view word) const;

 private:
  std::vector<uint64_t> beginnings_;  // beginnings_[j] belongs to key j * kStride
};
