// Elements made one at a time whose addresses never move, kept in chunks that double in size.
// A sentence's forest makes thousands of nodes; a deque of them took one allocation for every
// two nodes (its blocks are 512 bytes), and the allocations showed at the top of the profile.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

template <class T>
class StableChunkStore {
 public:
  StableChunkStore() = default;
  StableChunkStore(const StableChunkStore&) = delete;
  StableChunkStore& operator=(const StableChunkStore&) = delete;
  ~StableChunkStore() { Clear(); }

  // A value-initialised element at the end.
  T& emplace_back() {
    if (chunks_.empty() || chunks_.back().used == chunks_.back().capacity) Grow();
    Chunk& chunk = chunks_.back();
    T* slot = ::new (static_cast<void*>(chunk.data + chunk.used)) T();
    ++chunk.used;
    ++size_;
    return *slot;
  }

  std::size_t size() const { return size_; }

  // Destroys every element and frees the chunks.
  void Clear() {
    std::allocator<T> allocator;
    for (Chunk& chunk : chunks_) {
      std::destroy_n(chunk.data, chunk.used);
      allocator.deallocate(chunk.data, chunk.capacity);
    }
    chunks_.clear();
    size_ = 0;
  }

 private:
  static constexpr std::size_t kFirstChunk = 64;
  static constexpr std::size_t kLargestChunk = 4096;

  struct Chunk {
    T* data;
    std::size_t used;
    std::size_t capacity;
  };

  void Grow() {
    const std::size_t capacity =
        chunks_.empty() ? kFirstChunk
                        : std::min(chunks_.back().capacity * 2, kLargestChunk);
    chunks_.reserve(chunks_.size() + 1);
    chunks_.push_back({std::allocator<T>().allocate(capacity), 0, capacity});
  }

  std::vector<Chunk> chunks_;
  std::size_t size_ = 0;
};
