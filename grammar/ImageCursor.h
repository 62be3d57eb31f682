// A bounds-checked little-endian reader over the bytes of a grammar image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// Every read checks the remaining bytes first and throws GrammarLoadError, naming the offset,
// when the image ends too early; nothing is read past the end.
class ImageCursor {
 public:
  explicit ImageCursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  uint8_t U8();
  uint16_t U16();
  uint32_t U32();
  float F32();
  // Raw bytes, in place.
  std::span<const uint8_t> Bytes(size_t count);

  // A record count that must fit the remaining bytes at recordSize bytes each; checked before
  // anything is allocated for it.
  uint32_t Count(size_t recordSize, const char* what);

  size_t Offset() const { return offset_; }
  size_t Remaining() const { return bytes_.size() - offset_; }

  [[noreturn]] void Fail(const std::string& message) const;

 private:
  void Need(size_t count);

  std::span<const uint8_t> bytes_;
  size_t offset_ = 0;
};
