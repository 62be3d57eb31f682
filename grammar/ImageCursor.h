// A bounds-checked little-endian reader over the bytes of a grammar image.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// Every read checks the remaining bytes first and throws GrammarLoadError, naming the offset,
// when the image ends too early; nothing is read past the end.
class ImageCursor {
 public:
  explicit ImageCursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  // Inline: an image of tens of thousands of records is read field by field at start-up.
  [[gnu::always_inline]] uint8_t U8() {
    Need(1);
    return bytes_[offset_++];
  }
  [[gnu::always_inline]] uint16_t U16() {
    Need(2);
    const auto value = static_cast<uint16_t>(bytes_[offset_] | bytes_[offset_ + 1] << 8);
    offset_ += 2;
    return value;
  }
  [[gnu::always_inline]] uint32_t U32() {
    Need(4);
    const uint32_t value = uint32_t{bytes_[offset_]} | uint32_t{bytes_[offset_ + 1]} << 8 |
                           uint32_t{bytes_[offset_ + 2]} << 16 |
                           uint32_t{bytes_[offset_ + 3]} << 24;
    offset_ += 4;
    return value;
  }
  float F32() { return std::bit_cast<float>(U32()); }
  // Raw bytes, in place.
  std::span<const uint8_t> Bytes(size_t count);

  // A record count that must fit the remaining bytes at recordSize bytes each; checked before
  // anything is allocated for it.
  uint32_t Count(size_t recordSize, const char* what);

  size_t Offset() const { return offset_; }
  size_t Remaining() const { return bytes_.size() - offset_; }

  [[noreturn]] void Fail(const std::string& message) const;

 private:
  [[gnu::always_inline]] void Need(size_t count) {
    if (count > Remaining()) [[unlikely]] FailShort(count);
  }
  [[noreturn]] void FailShort(size_t count) const;

  std::span<const uint8_t> bytes_;
  size_t offset_ = 0;
};
