// Building multi-stream container files byte by byte, and checking the free list of one, so that
// the tests state the layout they expect without going through the container's own code.
#pragma once

#include <cstdint>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace container_image {

inline constexpr uint32_t kUserDictionaryType = 0x2FAD1820;

inline void PutU32(std::string& out, std::size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>(value >> (8 * i));
}

inline uint32_t GetU32(const std::string& in, std::size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(in[at + i]);
  return value;
}

struct Block {
  uint32_t kind;
  bool last;
  uint32_t link;
  std::string payload;  // padded with zeros to 61 bytes
};

inline std::string Header(uint32_t fileType, uint32_t freeHead) {
  std::string out(64, '\0');
  PutU32(out, 0, fileType);
  PutU32(out, 4, freeHead);
  return out;
}

inline std::string EncodeBlock(const Block& block) {
  const uint32_t h = block.link * 8 + (block.last ? 4 : 0) + block.kind;
  std::string out;
  out.push_back(static_cast<char>(h));
  out.push_back(static_cast<char>(h >> 8));
  out.push_back(static_cast<char>(h >> 16));
  std::string payload = block.payload;
  payload.resize(61, '\0');
  return out + payload;
}

// Header and blocks 1, 2, ... in order.
inline std::string Image(uint32_t fileType, uint32_t freeHead, const std::vector<Block>& blocks) {
  std::string out = Header(fileType, freeHead);
  for (const Block& block : blocks) out += EncodeBlock(block);
  return out;
}

inline Block ReadBlock(const std::string& image, uint32_t n) {
  const std::size_t at = std::size_t{n} * 64;
  const uint32_t h = static_cast<uint8_t>(image[at]) | (static_cast<uint8_t>(image[at + 1]) << 8) |
                     (static_cast<uint32_t>(static_cast<uint8_t>(image[at + 2])) << 16);
  return Block{h & 3, (h & 4) != 0, h >> 3, image.substr(at + 3, 61)};
}

// The free list is acyclic and names only kind-2 blocks inside the file; empty when sound,
// otherwise what is wrong.
inline std::string FreeListProblem(const std::string& image) {
  if (image.size() < 8) return "no header";
  std::set<uint32_t> seen;
  for (uint32_t b = GetU32(image, 4); b != 0;) {
    if ((std::size_t{b} + 1) * 64 > image.size()) return "free block " + std::to_string(b) + " outside the file";
    if (!seen.insert(b).second) return "free list loops at " + std::to_string(b);
    const Block block = ReadBlock(image, b);
    if (block.kind != 2 || block.last) return "free block " + std::to_string(b) + " is not kind 2";
    b = block.link;
  }
  return "";
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace container_image
