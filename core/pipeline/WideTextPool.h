// An arena for UTF-16 text that hands out room for texts and frees only all at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Texts are carved from 16,384-character blocks so that many short texts cost no allocation
// each. Free tails of blocks are kept in the order they were made and searched first-fit; a tail
// of fewer than 3 characters is given away with the allocation that leaves it. Not locked: its
// owner guards it.
class WideTextPool {
public:
  static constexpr uint32_t kBlockSize = 16384;
  static constexpr uint32_t kSmallestSpan = 3;

  struct FreeSpan {
    char16_t* start;
    uint32_t count;
  };

  WideTextPool() = default;
  WideTextPool(const WideTextPool&) = delete;
  WideTextPool& operator=(const WideTextPool&) = delete;

  // Room for count characters, valid until Clear or destruction; the caller writes them,
  // terminator included if it wants one.
  char16_t* Allocate(uint32_t count);

  // Frees every block; every pointer handed out becomes invalid.
  void Clear();

  // For inspection: the free tails, oldest first, and the number of blocks.
  const std::vector<FreeSpan>& GetFreeSpans() const { return spans_; }
  std::size_t GetBlockCount() const { return blocks_.size(); }

private:
  std::vector<std::unique_ptr<char16_t[]>> blocks_;
  std::vector<FreeSpan> spans_;
};
