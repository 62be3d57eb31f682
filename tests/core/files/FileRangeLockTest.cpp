// The ten-slot reader-writer lock between descriptors and between processes.
#include "core/files/FileRangeLock.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <memory>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// One open of the file, as another process or file object would have it, with its lock.
struct Opener {
  // The descriptor must be declared before the lock, which is constructed from it.
  explicit Opener(const std::string& path)
      : descriptor(::open(path.c_str(), O_RDWR | O_CLOEXEC)), lock(descriptor) {}
  // Closing also gives up file locks still held through this open, so tests may end without
  // unlocking.
  ~Opener() { ::close(descriptor); }
  int descriptor;
  FileRangeLock lock;
};

class FileRangeLockTest : public ::testing::Test {
protected:
  // The file has to exist beforehand, because Opener opens it without O_CREAT.
  void SetUp() override { ::close(::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)); }
  std::unique_ptr<Opener> Open() { return std::make_unique<Opener>(path_); }

  // Declared before path_, whose initialiser uses it.
  TempDirectory folder_;
  std::string path_ = folder_.File("memory.tbe");
};

// Turns a refusal into false, so tests can state either outcome, and checks that the exception
// names the lock that failed.
bool TakesShared(FileRangeLock& lock) {
  try {
    lock.LockShared();
    return true;
  } catch (const LockAttemptFailed& failure) {
    EXPECT_EQ(failure.Lock(), &lock);
    return false;
  }
}

bool Upgrades(FileRangeLock& lock) {
  try {
    lock.UpgradeToExclusive();
    return true;
  } catch (const LockAttemptFailed&) {
    return false;
  }
}

}  // namespace

TEST_F(FileRangeLockTest, SharedSlotsAreTakenInOrderAndReused) {
  auto first = Open();
  auto second = Open();
  ASSERT_TRUE(TakesShared(first->lock));
  EXPECT_EQ(first->lock.OwnSlot(), 0u);
  ASSERT_TRUE(TakesShared(second->lock));
  EXPECT_EQ(second->lock.OwnSlot(), 1u);
  first->lock.UnlockShared();
  auto third = Open();
  ASSERT_TRUE(TakesShared(third->lock));
  // Slot 1 is still taken, so the search starts at the lowest slot again and finds the one just
  // freed.
  EXPECT_EQ(third->lock.OwnSlot(), 0u);
}

TEST_F(FileRangeLockTest, TheEleventhSharedHolderIsRefused) {
  std::vector<std::unique_ptr<Opener>> openers;
  for (uint32_t slot = 0; slot < FileRangeLock::kSlotCount; ++slot) {
    openers.push_back(Open());
    ASSERT_TRUE(TakesShared(openers.back()->lock));
    EXPECT_EQ(openers.back()->lock.OwnSlot(), slot);
  }
  auto eleventh = Open();
  EXPECT_FALSE(TakesShared(eleventh->lock));
  // Frees a slot in the middle; with the other nine held, the eleventh opener can only get slot 4.
  openers[4]->lock.UnlockShared();
  ASSERT_TRUE(TakesShared(eleventh->lock));
  EXPECT_EQ(eleventh->lock.OwnSlot(), 4u);
}

TEST_F(FileRangeLockTest, UpgradeNeedsEveryOtherSlotFree) {
  auto writer = Open();
  auto reader = Open();
  ASSERT_TRUE(TakesShared(writer->lock));
  ASSERT_TRUE(TakesShared(reader->lock));
  EXPECT_FALSE(Upgrades(writer->lock));
  // The failed upgrade kept the writer's slot and took nothing else.
  auto probe = Open();
  ASSERT_TRUE(TakesShared(probe->lock));
  // Slots 0 and 1 belong to the writer and the reader. A slot left over from the failed upgrade
  // would have pushed the probe further or shut it out.
  EXPECT_EQ(probe->lock.OwnSlot(), 2u);
  probe->lock.UnlockShared();

  reader->lock.UnlockShared();
  ASSERT_TRUE(Upgrades(writer->lock));
  EXPECT_FALSE(TakesShared(reader->lock));
  // Gives back the other slots but keeps the writer's own, so the reader gets slot 1 again.
  writer->lock.DowngradeFromExclusive();
  ASSERT_TRUE(TakesShared(reader->lock));
  EXPECT_EQ(reader->lock.OwnSlot(), 1u);
  EXPECT_FALSE(Upgrades(writer->lock));
}

// The two processes take turns through one-byte messages: the child holds a slot, then frees it,
// then tries again while the parent is exclusive. Each read blocks until the other side has
// finished its step.
TEST_F(FileRangeLockTest, WorksBetweenProcesses) {
  auto parent = Open();
  ASSERT_TRUE(TakesShared(parent->lock));
  int toParent[2];
  int toChild[2];
  ASSERT_EQ(::pipe(toParent), 0);
  ASSERT_EQ(::pipe(toChild), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // No test assertions here: the child reports through its messages and exit code.
    char message = 0;
    int code = 0;
    {
      // Opens the file anew, since an open inherited through fork would be shared with the parent.
      // The inner block closes it before the exit.
      Opener own(path_);
      try {
        own.lock.LockShared();
      } catch (const LockAttemptFailed&) {
        ::_exit(10);
      }
      // The parent holds slot 0, so the message should be '1'.
      message = static_cast<char>('0' + own.lock.OwnSlot());
      (void)!::write(toParent[1], &message, 1);
      (void)!::read(toChild[0], &message, 1);  // the parent tried to upgrade
      own.lock.UnlockShared();
      (void)!::write(toParent[1], &message, 1);
      (void)!::read(toChild[0], &message, 1);  // the parent holds it exclusively
      try {
        own.lock.LockShared();
        // Reached only if the lock was granted despite the parent's exclusive hold; a refusal
        // leaves the code at 0.
        code = 11;
      } catch (const LockAttemptFailed&) {
      }
      (void)!::write(toParent[1], &message, 1);
    }
    ::_exit(code);
  }
  char message = 0;
  ASSERT_EQ(::read(toParent[0], &message, 1), 1);
  EXPECT_EQ(message, '1');
  // Must fail while the child has its slot; the write after it tells the child to let go.
  EXPECT_FALSE(Upgrades(parent->lock));
  ASSERT_EQ(::write(toChild[1], &message, 1), 1);
  ASSERT_EQ(::read(toParent[0], &message, 1), 1);
  EXPECT_TRUE(Upgrades(parent->lock));
  ASSERT_EQ(::write(toChild[1], &message, 1), 1);
  // Waits for the child's second attempt, so the downgrade cannot come before it.
  ASSERT_EQ(::read(toParent[0], &message, 1), 1);
  parent->lock.DowngradeFromExclusive();
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  for (const int end : {toParent[0], toParent[1], toChild[0], toChild[1]}) ::close(end);
}

TEST_F(FileRangeLockTest, ThreadsOfOneProcessShareOneSlot) {
  auto shared = Open();
  auto other = Open();
  // This thread has ended before the next call, yet its hold still counts: holds belong to the
  // lock object, not to a thread.
  std::thread([&] { shared->lock.EnterShared(); }).join();
  shared->lock.EnterShared();
  EXPECT_EQ(shared->lock.SharedHolders(), 2u);
  ASSERT_TRUE(TakesShared(other->lock));
  EXPECT_EQ(other->lock.OwnSlot(), 1u);  // only slot 0 is taken by the two holders
  other->lock.UnlockShared();

  shared->lock.EnterExclusive();
  // Exclusive entries are counted as well, so the first leave below must keep others out and only
  // the second lets them in.
  shared->lock.EnterExclusive();
  EXPECT_FALSE(TakesShared(other->lock));
  shared->lock.LeaveExclusive();
  EXPECT_FALSE(TakesShared(other->lock));
  shared->lock.LeaveExclusive();
  ASSERT_TRUE(TakesShared(other->lock));
  other->lock.UnlockShared();

  // One of two holders leaves, so slot 0 stays taken until the last LeaveShared below.
  shared->lock.LeaveShared();
  ASSERT_TRUE(TakesShared(other->lock));
  EXPECT_EQ(other->lock.OwnSlot(), 1u);  // slot 0 is still held by the remaining holder
  other->lock.UnlockShared();
  shared->lock.LeaveShared();
  ASSERT_TRUE(TakesShared(other->lock));
  EXPECT_EQ(other->lock.OwnSlot(), 0u);
}

namespace {

// Makes either hook throw on demand, to show that a lock step is rolled back when its hook fails.
class FailingHooks : public FileRangeLock {
public:
  using FileRangeLock::FileRangeLock;
  bool failShared = false;
  bool failExclusive = false;

protected:
  void OnSharedLocked() override {
    if (failShared) throw std::runtime_error("shared hook");
  }
  void OnExclusiveLocked() override {
    if (failExclusive) throw std::runtime_error("exclusive hook");
  }
};

}  // namespace

TEST_F(FileRangeLockTest, AFailingHookUndoesItsStep) {
  const int descriptor = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
  FailingHooks hooked(descriptor);
  auto probe = Open();

  hooked.failShared = true;
  EXPECT_THROW(hooked.EnterShared(), std::runtime_error);
  // Neither the count nor the slot may survive the failed hook; the probe getting slot 0 proves
  // the latter.
  EXPECT_EQ(hooked.SharedHolders(), 0u);
  ASSERT_TRUE(TakesShared(probe->lock));
  EXPECT_EQ(probe->lock.OwnSlot(), 0u);
  probe->lock.UnlockShared();

  hooked.failShared = false;
  // The shared hold taken here is the base for the exclusive attempt and must outlive its failure,
  // hence the LeaveShared at the end.
  hooked.EnterShared();
  hooked.failExclusive = true;
  EXPECT_THROW(hooked.EnterExclusive(), std::runtime_error);
  EXPECT_EQ(hooked.ExclusiveHolders(), 0u);
  ASSERT_TRUE(TakesShared(probe->lock));  // the nine slots were given back
  probe->lock.UnlockShared();
  hooked.LeaveShared();
  ::close(descriptor);
}
