// A standard allocator over the thread's pooled blocks, for the small vectors that every lookup
// makes and drops.
#pragma once

#include <cstddef>

#include "core/handles/ThreadPooledAllocation.h"

// Blocks up to kLargestPooledSize come from the thread's free lists, bigger ones from the heap.
// A container using it belongs to one thread at a time, as the lookups that make them do.
template <class T>
struct PooledAllocator {
  using value_type = T;

  PooledAllocator() = default;
  template <class U>
  PooledAllocator(const PooledAllocator<U>&) {}

  T* allocate(std::size_t n) { return static_cast<T*>(pooled::Allocate(n * sizeof(T))); }
  void deallocate(T* block, std::size_t n) noexcept { pooled::Release(block, n * sizeof(T)); }

  template <class U>
  bool operator==(const PooledAllocator<U>&) const {
    return true;
  }
};
