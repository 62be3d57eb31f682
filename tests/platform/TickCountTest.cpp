// The 32-bit tick count and its wrap.
#include "platform/threads/TickCount.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace platform;

TEST(TickCount, CountsUpAndWrapsAtTwoToThe32) {
  const uint32_t start = GetTickCount();
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_GE(static_cast<uint32_t>(GetTickCount() - start), 2u);

  SetTickCountForTesting(0xFFFFFFFEu);
  const uint32_t before = GetTickCount();
  EXPECT_GE(before, 0xFFFFFFF0u);
  std::this_thread::sleep_for(std::chrono::milliseconds(3));
  const uint32_t after = GetTickCount();
  ResetTickCountForTesting();
  // Past the wrap the count starts again from 0, and the unsigned difference stays the elapsed
  // time, as interval checks expect.
  EXPECT_LT(after, 1000u);
  EXPECT_GE(static_cast<uint32_t>(after - before), 3u);
  EXPECT_LT(static_cast<uint32_t>(after - before), 1000u);
}
