// Interlocked 32-bit counts for reference counts shared between threads.
#pragma once

#include <atomic>
#include <cstdint>

namespace platform {

using AtomicCount = std::atomic<int32_t>;

// Both return the new value, as the interlocked operations do.
inline int32_t InterlockedIncrement(AtomicCount& count) { return count.fetch_add(1) + 1; }
inline int32_t InterlockedDecrement(AtomicCount& count) { return count.fetch_sub(1) - 1; }

}  // namespace platform
