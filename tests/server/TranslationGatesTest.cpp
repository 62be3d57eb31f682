// A job's gates: its share of the process-wide gate, and the shared file locks of its
// dictionaries over real temporary files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/records/SharedSettingsRecord.h"
#include "platform/ByteRangeLock.h"
#include "server/DictionaryLockSet.h"
#include "server/GateHolder.h"
#include "server/TranslationCoreLock.h"
#include "server/TranslationUsageGate.h"
#include "support/TempDirectory.h"

namespace {

using LockingInterface = Dictionary<Entry_EX>::LockingInterface_;

// A descriptor of its own on a file, as another process would hold one.
class OpenFile {
 public:
  explicit OpenFile(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_CREAT, 0600)) {
    if (fd_ < 0) throw std::runtime_error("cannot open " + path);
  }
  ~OpenFile() { ::close(fd_); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int Fd() const { return fd_; }

 private:
  int fd_;
};

// Whether another holder could take slot i of the file now (it gives it straight back).
bool SlotIsFree(const OpenFile& probe, uint32_t slot) {
  const uint64_t offset = FileRangeLock::kFirstSlotOffset + slot;
  if (!platform::LockFileRange(probe.Fd(), offset, 1)) return false;
  platform::UnlockFileRange(probe.Fd(), offset, 1);
  return true;
}

// A dictionary's locking interface that notes when it gives its slot back.
class NotingLock final : public LockingInterface {
 public:
  NotingLock(int fd, std::string name, std::string& log)
      : LockingInterface(fd), name_(std::move(name)), log_(log) {}

 protected:
  void OnSharedUnlocking() override { log_ += name_ + ";"; }

 private:
  std::string name_;
  std::string& log_;
};

}  // namespace

TEST(GateHolder, ClearsTheSettingsRecordThenReleasesOnEveryExit) {
  TranslationUsageGate& gate = ProcessTranslationUsageGate();
  ASSERT_TRUE(gate.IsIdle());
  SharedSettingsRecord::SetFirstWord(7);
  {
    GateHolder job;
    EXPECT_EQ(gate.Holders(), 1u);
    GateHolder other;
    EXPECT_EQ(gate.Holders(), 2u);
    EXPECT_EQ(SharedSettingsRecord::FirstWord(), 7u);
  }
  EXPECT_EQ(SharedSettingsRecord::FirstWord(), 0u);
  EXPECT_TRUE(gate.IsIdle());

  // An exclusive user waiting for the gate finds the record already cleared when a failing job
  // gives the gate back.
  SharedSettingsRecord::SetFirstWord(9);
  std::atomic<bool> holding{false};
  std::atomic<uint32_t> seen{99};
  std::thread exclusive([&] {
    while (!holding.load()) std::this_thread::yield();
    ExclusiveUsageHolder hold(gate);
    seen = SharedSettingsRecord::FirstWord();
  });
  try {
    GateHolder job;
    holding = true;
    // Long enough for the exclusive user to be waiting; if it is not yet, it still may only
    // enter after the release.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    throw std::runtime_error("job failed");
  } catch (const std::runtime_error&) {
  }
  exclusive.join();
  EXPECT_EQ(seen.load(), 0u);
  EXPECT_EQ(gate.Holders(), 0u);
  EXPECT_TRUE(gate.IsIdle());
}

TEST(TranslationCoreLock, OneLockForTheProcess) {
  platform::CriticalSection& lock = TranslationCoreLock();
  EXPECT_EQ(&lock, &TranslationCoreLock());
  platform::CriticalSectionHolder outer(lock);
  std::atomic<bool> entered{true};
  std::thread other([&] { entered = TranslationCoreLock().TryEnter(); });
  other.join();
  EXPECT_FALSE(entered.load());
}

TEST(DictionaryLockSet, JobsOfOneProcessShareOneSlotOfAFile) {
  TempDirectory directory;
  const std::string path = directory.File("mine.qbues");
  OpenFile file(path);
  OpenFile probe(path);
  LockingInterface lock(file.Fd());
  // A compiled dictionary has no locking interface.
  LockingInterface* const jobLocks[] = {&lock, nullptr};

  auto first = std::make_unique<DictionaryLockSet>(jobLocks);
  EXPECT_EQ(lock.SharedHolders(), 1u);
  EXPECT_FALSE(SlotIsFree(probe, 0));
  {
    DictionaryLockSet second(jobLocks);
    EXPECT_EQ(lock.SharedHolders(), 2u);
    EXPECT_FALSE(SlotIsFree(probe, 0));
    EXPECT_TRUE(SlotIsFree(probe, 1));  // no second slot was taken
  }
  EXPECT_EQ(lock.SharedHolders(), 1u);
  EXPECT_FALSE(SlotIsFree(probe, 0));  // the first job still holds it
  first.reset();
  EXPECT_EQ(lock.SharedHolders(), 0u);
  EXPECT_TRUE(SlotIsFree(probe, 0));
}

TEST(DictionaryLockSet, AFullFileReleasesTheLocksTakenInReverseOrder) {
  TempDirectory directory;
  std::vector<std::unique_ptr<OpenFile>> files;
  for (int i = 0; i < 4; ++i) {
    files.push_back(std::make_unique<OpenFile>(directory.File("d" + std::to_string(i) + ".qbues")));
  }
  // Another holder has all ten slots of the third file.
  OpenFile other(directory.File("d2.qbues"));
  ASSERT_TRUE(platform::LockFileRange(other.Fd(), FileRangeLock::kFirstSlotOffset,
                                      FileRangeLock::kSlotCount));

  std::string released;
  NotingLock first(files[0]->Fd(), "first", released);
  NotingLock second(files[1]->Fd(), "second", released);
  NotingLock third(files[2]->Fd(), "third", released);
  NotingLock fourth(files[3]->Fd(), "fourth", released);
  LockingInterface* const jobLocks[] = {&first, &second, &third, &fourth};

  EXPECT_THROW(
      {
        GateHolder gate;
        DictionaryLockSet locks(jobLocks);
      },
      LockAttemptFailed);
  EXPECT_EQ(released, "second;first;");
  for (NotingLock* lock : {&first, &second, &third, &fourth}) {
    EXPECT_EQ(lock->SharedHolders(), 0u);
  }
  EXPECT_TRUE(ProcessTranslationUsageGate().IsIdle());

  // Once the other holder lets go, the same job locks all four and gives them back in order.
  platform::UnlockFileRange(other.Fd(), FileRangeLock::kFirstSlotOffset, FileRangeLock::kSlotCount);
  released.clear();
  {
    GateHolder gate;
    DictionaryLockSet locks(jobLocks);
    EXPECT_EQ(third.SharedHolders(), 1u);
  }
  EXPECT_EQ(released, "first;second;third;fourth;");
}
