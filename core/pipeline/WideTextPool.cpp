// An arena for UTF-16 text that hands out room for texts and frees only all at once.
#include "core/pipeline/WideTextPool.h"

char16_t* WideTextPool::Allocate(uint32_t count) {
  for (auto span = spans_.begin(); span != spans_.end(); ++span) {
    if (span->count < count) continue;
    char16_t* start = span->start;
    if (span->count - count >= kSmallestSpan) {
      span->start += count;
      span->count -= count;
    } else {
      spans_.erase(span);  // keeps the other spans in their order
    }
    return start;
  }

  // Widened so that a request near 2^32 cannot wrap.
  const uint32_t size = static_cast<uint64_t>(count) + 2 < kBlockSize ? kBlockSize : count;
  std::unique_ptr<char16_t[]> block(new char16_t[size]);
  char16_t* start = block.get();
  spans_.reserve(spans_.size() + 1);  // so that recording the tail below cannot fail
  blocks_.push_back(std::move(block));
  if (size > count) spans_.push_back({start + count, size - count});
  return start;
}

void WideTextPool::Clear() {
  spans_.clear();
  blocks_.clear();
}
