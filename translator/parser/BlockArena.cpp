// Block chains of the chart arena.
#include "translator/parser/BlockArena.h"

#include <cstdint>
#include <new>

#include "core/features/HitLimitException.h"

struct BlockArena::Block {
  Block* previous;
  size_t used;  // bytes handed out from data
  alignas(std::max_align_t) unsigned char data[kUsableSize];
};

void* BlockArena::Allocate(size_t size) {
  // The limit is tested before rounding. As 262,128 is 16,383 times 16, a request that passes
  // still fits an empty block after rounding to 16 bytes.
  if (size > kUsableSize) throw HitLimitException();
  size = (size + 3) / 4 * 4;
  // Keep every piece aligned for the chart records (floats, pointers).
  size = (size + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
         alignof(std::max_align_t);
  // The rest of the old block stays unused. A block kept by an earlier Reset is taken before a new
  // one is allocated.
  if (inUse_ == nullptr || kUsableSize - inUse_->used < size) {
    Block* block = free_;
    if (block != nullptr) {
      free_ = block->previous;
    } else {
      block = new Block;
    }
    block->previous = inUse_;
    block->used = 0;
    inUse_ = block;
  }
  void* piece = inUse_->data + inUse_->used;
  inUse_->used += size;
  return piece;
}

void BlockArena::Reset(bool keep) {
  while (inUse_ != nullptr) {
    Block* block = inUse_;
    // A block has one link for both chains, so the next block must be read before the link is
    // turned to the free chain.
    inUse_ = block->previous;
    block->previous = free_;
    free_ = block;
  }
  if (keep) return;
  while (free_ != nullptr) {
    Block* block = free_;
    free_ = block->previous;
    delete block;
  }
}

size_t BlockArena::BlocksInUse() const {
  size_t count = 0;
  for (const Block* b = inUse_; b != nullptr; b = b->previous) ++count;
  return count;
}

size_t BlockArena::FreeBlocks() const {
  size_t count = 0;
  for (const Block* b = free_; b != nullptr; b = b->previous) ++count;
  return count;
}
