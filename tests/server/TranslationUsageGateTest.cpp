// The usage gate: shared holders, an exclusive user that waits for them, and holders that give
// the gate back on every exit path.
#include "server/TranslationUsageGate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Long enough for a thread that is not blocked to get through; a blocked one stays blocked
// whatever the pause, so these checks cannot fail by timing.
void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(50)); }

void WaitFor(const std::atomic<bool>& flag) {
  while (!flag.load()) std::this_thread::yield();
}

}  // namespace

TEST(TranslationUsageGate, ExclusiveUserWaitsForBothSharedHolders) {
  TranslationUsageGate gate;
  EXPECT_TRUE(gate.IsIdle());
  gate.Acquire();
  gate.Acquire();
  EXPECT_EQ(gate.Holders(), 2u);
  EXPECT_FALSE(gate.IsIdle());

  std::atomic<bool> inside{false};
  std::thread exclusive([&] {
    ExclusiveUsageHolder hold(gate);
    inside = true;
  });
  Pause();
  EXPECT_FALSE(inside);
  gate.Release();
  Pause();
  EXPECT_FALSE(inside);
  EXPECT_FALSE(gate.IsIdle());
  gate.Release();
  exclusive.join();
  EXPECT_TRUE(inside);
  EXPECT_TRUE(gate.IsIdle());
  EXPECT_EQ(gate.Holders(), 0u);
}

TEST(TranslationUsageGate, SharedAcquireWaitsWhileTheExclusiveUserIsInside) {
  TranslationUsageGate gate;
  std::atomic<bool> inside{false};
  std::atomic<bool> letGo{false};
  std::atomic<bool> acquired{false};
  std::thread exclusive([&] {
    ExclusiveUsageHolder hold(gate);
    inside = true;
    WaitFor(letGo);
  });
  WaitFor(inside);
  std::thread shared([&] {
    SharedUsageHolder hold(gate);
    acquired = true;
  });
  Pause();
  EXPECT_FALSE(acquired);
  letGo = true;
  exclusive.join();
  shared.join();
  EXPECT_TRUE(acquired);
  EXPECT_TRUE(gate.IsIdle());
}

TEST(TranslationUsageGate, HoldersGiveTheGateBackWhenTheirUserThrows) {
  TranslationUsageGate gate;
  EXPECT_THROW(
      {
        ExclusiveUsageHolder hold(gate);
        gate.Acquire();  // the exclusive user's own thread may still share
        gate.Release();
        throw std::runtime_error("exclusive work failed");
      },
      std::runtime_error);
  EXPECT_THROW(
      {
        SharedUsageHolder hold(gate);
        EXPECT_EQ(gate.Holders(), 1u);
        throw std::runtime_error("shared work failed");
      },
      std::runtime_error);
  EXPECT_EQ(gate.Holders(), 0u);
  EXPECT_TRUE(gate.IsIdle());
  // Another thread gets in both ways; a gate kept by the failed users would hang here.
  std::thread([&] {
    { SharedUsageHolder hold(gate); }
    ExclusiveUsageHolder hold(gate);
  }).join();
}

TEST(TranslationUsageGate, SharedAndExclusiveUsersNeverMeet) {
  TranslationUsageGate& gate = ProcessTranslationUsageGate();
  EXPECT_EQ(&gate, &ProcessTranslationUsageGate());
  std::atomic<int> sharing{0};
  std::atomic<int> exclusiveInside{0};
  std::atomic<int> overlaps{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 300; ++i) {
        if ((t + i) % 5 == 0) {
          ExclusiveUsageHolder hold(gate);
          if (exclusiveInside.fetch_add(1) != 0 || sharing.load() != 0) ++overlaps;
          exclusiveInside.fetch_sub(1);
        } else {
          SharedUsageHolder hold(gate);
          sharing.fetch_add(1);
          if (exclusiveInside.load() != 0) ++overlaps;
          sharing.fetch_sub(1);
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(overlaps.load(), 0);
  EXPECT_EQ(gate.Holders(), 0u);
  EXPECT_TRUE(gate.IsIdle());
}
