// Appends little-endian fields to a grammar image under construction.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

class ImageWriter {
 public:
  void U8(uint8_t value) { bytes_.push_back(value); }
  void U16(uint16_t value);
  void U32(uint32_t value);
  void F32(float value);
  void Bytes(std::span<const uint8_t> bytes);
  // Zero bytes, as padding of fixed-size fields.
  void Zeros(size_t count) { bytes_.insert(bytes_.end(), count, 0); }

  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};
