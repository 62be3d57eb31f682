// Small objects that every dictionary lookup makes and drops by the dozen (iterator and acceptor
// representations, the use counts of copy-on-write handles, compiled entries) come from free
// lists of the thread instead of the general heap.
#pragma once

#include <cstddef>
#include <new>

// Sizes up to kLargestPooledSize, in steps of 16 bytes, each have a free list per thread of at
// most a few dozen blocks; bigger requests and overflowing lists use the general heap. A block
// freed on another thread than the one that made it joins the freeing thread's list. A thread's
// lists are given back to the heap when it ends. Built with AddressSanitizer, everything uses
// the general heap, so the sanitizer still sees every use after free.
namespace pooled {

inline constexpr std::size_t kLargestPooledSize = 1024;

void* Allocate(std::size_t size);
void Release(void* block, std::size_t size) noexcept;

}  // namespace pooled

// A base that gives a class (and every class derived from it) the pooled allocation. The size
// given back is the object's own, which the delete of a class with a virtual destructor passes.
class ThreadPooled {
 public:
  static void* operator new(std::size_t size) { return pooled::Allocate(size); }
  static void operator delete(void* block, std::size_t size) noexcept {
    pooled::Release(block, size);
  }
  // Over-aligned objects are not pooled.
  static void* operator new(std::size_t size, std::align_val_t alignment) {
    return ::operator new(size, alignment);
  }
  // The unsized global form: clang before 19 does not declare sized deallocation by default.
  static void operator delete(void* block, std::size_t, std::align_val_t alignment) noexcept {
    ::operator delete(block, alignment);
  }

 protected:
  ~ThreadPooled() = default;
};
