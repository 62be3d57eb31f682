// Per-thread free lists of small blocks.
#include "core/handles/ThreadPooledAllocation.h"

#include <cstdint>

namespace pooled {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooling = false;
#else
constexpr bool kPooling = true;
#endif

constexpr std::size_t kStep = 16;
constexpr std::size_t kClasses = kLargestPooledSize / kStep;
constexpr uint16_t kMostKept = 128;  // blocks kept per size

struct FreeBlock {
  FreeBlock* next;
};

// Plain data, so it stays usable while the thread's other objects are destroyed at its end.
struct Lists {
  FreeBlock* heads[kClasses];
  uint16_t counts[kClasses];
  bool closerMade;  // the thread's Closer exists
  bool closed;      // the thread is ending: blocks go straight back to the heap
};

thread_local Lists lists;

// Gives the lists back to the heap when the thread ends; made by the first block kept.
struct Closer {
  Closer() = default;
  Closer(const Closer&) = delete;
  Closer& operator=(const Closer&) = delete;
  ~Closer() {
    lists.closed = true;
    for (std::size_t c = 0; c < kClasses; ++c) {
      while (FreeBlock* block = lists.heads[c]) {
        lists.heads[c] = block->next;
        ::operator delete(block);
      }
      lists.counts[c] = 0;
    }
  }
};

thread_local Closer closer;

// The size class of a request, or kClasses when it is not pooled.
std::size_t ClassOf(std::size_t size) {
  if (!kPooling || size == 0 || size > kLargestPooledSize) return kClasses;
  return (size - 1) / kStep;
}

}  // namespace

void* Allocate(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c == kClasses) return ::operator new(size);
  if (FreeBlock* block = lists.heads[c]) {
    lists.heads[c] = block->next;
    --lists.counts[c];
    return block;
  }
  // Every block of a class has the class's full size, so any block of it fits any request.
  return ::operator new((c + 1) * kStep);
}

void Release(void* block, std::size_t size) noexcept {
  if (block == nullptr) return;
  const std::size_t c = ClassOf(size);
  if (c == kClasses || lists.closed || lists.counts[c] >= kMostKept) {
    ::operator delete(block);
    return;
  }
  if (!lists.closerMade) {
    static_cast<void>(&closer);  // made now, it empties the lists when the thread ends
    lists.closerMade = true;
  }
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = lists.heads[c];
  lists.heads[c] = freed;
  ++lists.counts[c];
}

}  // namespace pooled
