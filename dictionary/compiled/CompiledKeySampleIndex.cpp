// Searching a compiled dictionary's key array through a sample of its keys' beginnings.
#include "dictionary/compiled/CompiledKeySampleIndex.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr std::size_t kPackedBytes = 8;

// The first bytes of text (at most eight) with A-Z folded to a-z, big-endian, 0-padded.
uint64_t PackBeginning(std::string_view text) {
  uint64_t packed = 0;
  const std::size_t length = std::min(text.size(), kPackedBytes);
  for (std::size_t i = 0; i < kPackedBytes; ++i) {
    unsigned char byte = i < length ? static_cast<unsigned char>(text[i]) : 0;
    if (byte >= 'A' && byte <= 'Z') byte = static_cast<unsigned char>(byte - 'A' + 'a');
    packed = (packed << 8) | byte;
  }
  return packed;
}

}  // namespace

CompiledKeySampleIndex::CompiledKeySampleIndex(const CompiledDictionaryImage& image) {
  const uint32_t count = image.KeyCount();
  beginnings_.reserve(count / kStride + 1);
  for (uint32_t position = 0; position < count; position += kStride) {
    beginnings_.push_back(PackBeginning(image.KeyAt(position)));
  }
}

uint32_t CompiledKeySampleIndex::LowerBound(const CompiledDictionaryImage& image,
                                            std::string_view word) const {
  // Over zero bytes every key equals the word.
  if (word.empty()) return 0;
  const std::size_t compared = std::min(word.size(), kPackedBytes);
  const uint64_t mask = compared == kPackedBytes ? ~uint64_t{0}
                                                 : ~(~uint64_t{0} >> (8 * compared));
  const uint64_t wanted = PackBeginning(word) & mask;
  // Whether the sampled key j is smaller than the word over the word's length. A key that ends
  // within the compared bytes has a 0 there, below any byte of the word, so unequal beginnings
  // decide as the key order does; equal ones decide only for a word of at most eight bytes.
  const auto sampleIsSmaller = [&](std::size_t j) {
    const uint64_t beginning = beginnings_[j] & mask;
    if (beginning != wanted) return beginning < wanted;
    if (word.size() <= kPackedBytes) return false;
    return image.CompareKeyOver(static_cast<uint32_t>(j * kStride), word) < 0;
  };
  std::size_t first = 0;
  std::size_t count = beginnings_.size();
  while (count > 0) {
    const std::size_t half = count / 2;
    if (sampleIsSmaller(first + half)) {
      first += half + 1;
      count -= half + 1;
    } else {
      count = half;
    }
  }
  // Sample `first` is the first one not smaller, so the answer lies after the sample before it
  // and no later than this one (or the end of the keys).
  uint32_t low = first == 0 ? 0 : static_cast<uint32_t>((first - 1) * kStride + 1);
  uint32_t high = first == beginnings_.size() ? image.KeyCount()
                                              : static_cast<uint32_t>(first * kStride);
  while (low < high) {
    const uint32_t middle = low + (high - low) / 2;
    if (image.CompareKeyOver(middle, word) < 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}
