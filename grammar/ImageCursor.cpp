// Field-by-field reading of grammar images.
#include "grammar/ImageCursor.h"

#include <bit>

#include "grammar/GrammarLoadError.h"

void ImageCursor::Fail(const std::string& message) const {
  throw GrammarLoadError(message, offset_);
}

void ImageCursor::Need(size_t count) {
  if (count > Remaining()) {
    Fail("the image ends early: " + std::to_string(count) + " bytes needed, " +
         std::to_string(Remaining()) + " left");
  }
}

uint8_t ImageCursor::U8() {
  Need(1);
  return bytes_[offset_++];
}

uint16_t ImageCursor::U16() {
  Need(2);
  const auto value = static_cast<uint16_t>(bytes_[offset_] | bytes_[offset_ + 1] << 8);
  offset_ += 2;
  return value;
}

uint32_t ImageCursor::U32() {
  Need(4);
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value |= uint32_t{bytes_[offset_ + i]} << (8 * i);
  offset_ += 4;
  return value;
}

float ImageCursor::F32() { return std::bit_cast<float>(U32()); }

std::span<const uint8_t> ImageCursor::Bytes(size_t count) {
  Need(count);
  const auto out = bytes_.subspan(offset_, count);
  offset_ += count;
  return out;
}

uint32_t ImageCursor::Count(size_t recordSize, const char* what) {
  const uint32_t count = U32();
  if (recordSize != 0 && count > Remaining() / recordSize) {
    Fail(std::string("the ") + what + " count " + std::to_string(count) +
         " runs past the end of the image");
  }
  return count;
}
