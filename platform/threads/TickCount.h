// Milliseconds since an arbitrary start, as a 32-bit count that wraps.
#pragma once

#include <cstdint>

namespace platform {

// Read from a monotonic clock, so it never goes back when the system time is changed; wraps to 0
// after 2^32 - 1 (about 49.7 days). Compare readings by unsigned difference.
uint32_t GetTickCount();

// For tests only (tests/platform/TickCountTest.cpp): makes GetTickCount read value now and go on
// counting from there, so that a wrap can be reached at once.
void SetTickCountForTesting(uint32_t value);
// Goes back to the clock's own reading.
void ResetTickCountForTesting();

}  // namespace platform
