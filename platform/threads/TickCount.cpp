// The tick count is the steady clock in milliseconds plus an offset that only tests change.
#include "platform/threads/TickCount.h"

#include <atomic>
#include <chrono>

namespace platform {

namespace {

std::atomic<uint32_t> testOffset{0};

uint32_t ClockMilliseconds() {
  const auto elapsed = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

}  // namespace

uint32_t GetTickCount() { return ClockMilliseconds() + testOffset.load(); }

void SetTickCountForTesting(uint32_t value) { testOffset.store(value - ClockMilliseconds()); }

void ResetTickCountForTesting() { testOffset.store(0); }

}  // namespace platform
