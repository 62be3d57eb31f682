// Keeping processes and threads apart.
#include "userdict/archive/ArchiveFixture.h"

#include "support/ChildProcess.h"

#include <thread>

namespace {

using ArchiveLockTest = ArchiveFixture;

// In a child: 0 when the operation ran, 3 when the lock was refused.
int ChildOperation(const std::string& path, bool change) {
  // Open stands outside the try block, so only a lock refused during the operation itself gives 3.
  // The operation's own result is ignored: a search that finds nothing still counts as having run.
  return RunInChildProcess([&] {
    TBE_Archive archive;
    archive.Open(path);
    TMARecord record("child", "hijo", "", "");
    std::string key = "child";
    try {
      if (change) {
        archive.AddRecord(key, record);
      } else {
        archive.FindRecord(key, record, true);
      }
    } catch (const LockAttemptFailed&) {
      return 3;
    }
    return 0;
  });
}

TEST_F(ArchiveLockTest, AnotherProcessIsRefusedWhileTheFileIsHeld) {
  ASSERT_TRUE(Add("cat", "gato"));
  const std::vector<uint8_t> before = Bytes();
  // The exclusive hold is taken on top of the shared one and given up first, which takes the file
  // through three states: held alone, shared, and free.
  archive_.EnterShared();
  archive_.EnterExclusive();
  EXPECT_EQ(ChildOperation(path_, /*change=*/false), 3);
  EXPECT_EQ(ChildOperation(path_, /*change=*/true), 3);
  // A refused writer must not have changed anything, not even the update flag.
  EXPECT_EQ(Bytes(), before);
  archive_.LeaveExclusive();
  // Readers share the file; a writer needs it alone.
  EXPECT_EQ(ChildOperation(path_, /*change=*/false), 0);
  EXPECT_EQ(ChildOperation(path_, /*change=*/true), 3);
  archive_.LeaveShared();
  EXPECT_EQ(ChildOperation(path_, /*change=*/true), 0);
  // "cat" and one "child": the two refused attempts to add "child" stored nothing.
  EXPECT_EQ(Checked().records.size(), 2u);
  EXPECT_EQ(archive_.SharedHolders(), 0u);
  EXPECT_EQ(archive_.ExclusiveHolders(), 0u);
}

TEST_F(ArchiveLockTest, ThreadsSharingOneArchiveAreSerialised) {
  constexpr int kThreads = 4;
  constexpr int kRecords = 25;
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  // Thread and record number make each key unique, so none of the 4 * 25 = 100 adds replaces
  // another. The searches alternate between the two tries while other threads are changing them.
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kRecords; ++i) {
        const std::string key = "key " + std::to_string(t) + " " + std::to_string(i);
        TMARecord record(key, "text", "", "");
        std::string copy = key;
        if (!archive_.AddRecord(copy, record)) ++failures;
        TMARecord found;
        copy = key;
        if (!archive_.FindRecord(copy, found, i % 2 == 0)) ++failures;
      }
    });
  }
  // All threads must be done before the failures are read and the file is checked from its bytes,
  // since the checker reads it without taking part in the archive's locking.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(Checked().records.size(), static_cast<std::size_t>(kThreads * kRecords));
  EXPECT_EQ(archive_.SharedHolders(), 0u);
}

}  // namespace
