// Field-by-field writing of grammar images.
#include "grammar/ImageWriter.h"

#include <bit>
#include <cstring>

// Splits each value into bytes, lowest first whatever the host's byte order, and appends them, so
// 0x1234 is stored as 34 12.
void ImageWriter::U16(uint16_t value) {
  bytes_.push_back(static_cast<uint8_t>(value));
  bytes_.push_back(static_cast<uint8_t>(value >> 8));
}

void ImageWriter::U32(uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void ImageWriter::F32(float value) { U32(std::bit_cast<uint32_t>(value)); }

void ImageWriter::Bytes(std::span<const uint8_t> bytes) {
  const size_t at = bytes_.size();
  bytes_.resize(at + bytes.size());
  // An empty span may have a null data pointer, which std::memcpy must not be given even for zero
  // bytes.
  if (!bytes.empty()) std::memcpy(bytes_.data() + at, bytes.data(), bytes.size());
}
