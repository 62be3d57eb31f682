// The server's lock count and what happens when the last lock goes.
#include "server/ServerModule.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

TEST(ServerModule, LastUnlockRunsTheActionOnce) {
  ServerModule module;
  int ended = 0;
  EXPECT_EQ(module.Lock(), 1);
  EXPECT_EQ(module.Unlock(), 0);  // no action installed yet
  module.SetLastUnlockAction([&] { ++ended; });
  EXPECT_EQ(module.Lock(), 1);
  EXPECT_EQ(module.Lock(), 2);
  EXPECT_EQ(module.Unlock(), 1);
  EXPECT_EQ(ended, 0);
  EXPECT_EQ(module.Unlock(), 0);
  EXPECT_EQ(ended, 1);
}

TEST(ServerModule, CountsFromManyThreads) {
  ServerModule module;
  std::atomic<int> ended{0};
  module.SetLastUnlockAction([&] { ++ended; });
  module.Lock();  // keeps the count above 0 while the threads run
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 1000; ++i) {
        module.Lock();
        module.Unlock();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(module.LockCount(), 1);
  EXPECT_EQ(ended.load(), 0);
  module.Unlock();
  EXPECT_EQ(ended.load(), 1);
}

TEST(ServerModule, HolderCountsOnTheProcessModule) {
  const int32_t before = ServerModule::Instance().LockCount();
  {
    ServerLockHolder first;
    ServerLockHolder second = first;  // every holder is a count of its own
    EXPECT_EQ(ServerModule::Instance().LockCount(), before + 2);
  }
  EXPECT_EQ(ServerModule::Instance().LockCount(), before);
}
