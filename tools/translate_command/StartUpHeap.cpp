#include "tools/translate_command/StartUpHeap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
// What a one-sentence run uses, with room; a longer run grows the heap past it in ordinary pages.
constexpr int kHeapStep = 24 << 20;
// The allocator's bookkeeping before a block: a block's chunk starts this far before it, and a
// request of n bytes takes a chunk of n + kChunkOverhead rounded up to 16.
constexpr uintptr_t kChunkHeader = 16;
constexpr uintptr_t kChunkOverhead = 8;

// Holds the heap's start up to the first huge-page boundary, never touched but for its header:
// the pages below the boundary stay small, and would otherwise take the first blocks.
void* gapBeforeHugePages = nullptr;

}  // namespace

void PrepareStartUpHeap() {
  // One arena: threads share the region below. Translation runs one sentence at a time under the
  // core's lock, so they do not contend for it.
  mallopt(M_ARENA_MAX, 1);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TOP_PAD, kHeapStep);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  // Grow the heap now, so that the region exists to be advised: a block from the heap's free end,
  // given back at once. Its end is written to, so the huge page there stays small pages: the
  // region advised ends below it.
  void* probe = std::malloc(kHeapStep);
  if (probe == nullptr) return;
  const auto top = reinterpret_cast<uintptr_t>(probe);
  std::free(probe);
  const auto end = reinterpret_cast<uintptr_t>(sbrk(0));
  // An allocator that did not take the block from the heap's end (a checking one) is left alone.
  if (top >= end || end - top < uintptr_t{kHeapStep}) return;
  const uintptr_t start = (top + kHugePage - 1) & ~(kHugePage - 1);
  const uintptr_t stop = (top + kHeapStep) & ~(kHugePage - 1);
  if (stop <= start) return;
  // Advised before anything in it is touched: a page touched first stays small with its 2 MB.
  if (madvise(reinterpret_cast<void*>(start), stop - start, MADV_HUGEPAGE) != 0) return;
  // Then the blocks below the first boundary are taken up, so that allocation starts there.
  const uintptr_t chunk = top - kChunkHeader;
  if (start - chunk >= 4096) {
    void* gap = std::malloc(start - chunk - kChunkOverhead);
    if (gap == probe) {
      gapBeforeHugePages = gap;
    } else {
      std::free(gap);
    }
  }
}
