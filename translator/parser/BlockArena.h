// Bump allocation in large blocks, released all at once: the memory of compacted chart cells.
#pragma once

#include <cstddef>

// A block holds a link to the previous block of its chain, a bump count and 262,128 bytes to
// hand out. Pieces are never returned one by one; Reset releases everything.
// Not thread-safe: an arena belongs to one sentence.
class BlockArena {
 public:
  static constexpr size_t kUsableSize = 262128;

  BlockArena() = default;
  ~BlockArena() { Reset(/*keep=*/false); }
  BlockArena(const BlockArena&) = delete;
  BlockArena& operator=(const BlockArena&) = delete;

  // Room for size bytes, rounded up to a multiple of 4, aligned for any chart record. A request
  // above kUsableSize throws HitLimitException; a failed block allocation std::bad_alloc.
  void* Allocate(size_t size);

  // Moves the blocks in use to the free chain; unless keep is set, frees every free block.
  void Reset(bool keep);

  size_t BlocksInUse() const;
  size_t FreeBlocks() const;

 private:
  struct Block;
  Block* inUse_ = nullptr;
  Block* free_ = nullptr;
};
