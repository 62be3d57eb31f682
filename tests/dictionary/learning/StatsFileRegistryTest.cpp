// The weights-file registry rewrites a released store's file outside its process-wide lock: while
// one store's file is being written, other stores are attached and released without waiting.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>

#include "dictionary/temporary/DictionaryBackPointer.h"
#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"
#include "dictionary/temporary/EntryRep_EX_Temporary.h"
#include "dictionary/learning/StatsFile.h"
#include "dictionary/learning/StatsFileRegistry.h"
#include "support/TempDirectory.h"

namespace {

// Opened once, by the test.
class Gate {
 public:
  void Open() {
    std::lock_guard<std::mutex> hold(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  void WaitOpen() {
    std::unique_lock<std::mutex> hold(mutex_);
    changed_.wait(hold, [this] { return open_; });
  }
  // Whether it opened within the time.
  bool WaitOpenFor(std::chrono::seconds time) {
    std::unique_lock<std::mutex> hold(mutex_);
    return changed_.wait_for(hold, time, [this] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
};

// An entry whose code strings are handed out only once the gate opens, and which says when it
// was asked: a weight operation on it holds its store's lock until then.
class HeldUpEntryRep : public EntryRep_EX_Temporary {
 public:
  HeldUpEntryRep(DictionaryBackPointer<DictionaryRep_EX_Temporary> owner, Gate& asked, Gate& go)
      : EntryRep_EX_Temporary(std::move(owner), "slow"), asked_(asked), go_(go) {}

  FinePOSCodes GetCodes(uint32_t fp) override {
    asked_.Open();
    go_.WaitOpen();
    return EntryRep_EX_Temporary::GetCodes(fp);
  }

 private:
  Gate& asked_;
  Gate& go_;
};

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(StatsFileRegistry, AStoreBeingWrittenHoldsUpNoOtherStore) {
  TempDirectory folder;
  const std::string slowPath = folder.File("slow.xml");
  const std::string otherPath = folder.File("other.xml");
  StatsFileRegistry& registry = StatsFileRegistry::Instance();

  const DictionaryLifeline<DictionaryRep_EX_Temporary> lifeline(nullptr);
  Gate asked;
  Gate go;
  const Entry_EX entry(new HeldUpEntryRep(lifeline.MakeBackPointer(), asked, go));
  const FinePOS_EX fine = entry.GetRep()->AddFinePOS();
  const Paraphrase_EX paraphrase = entry.GetRep()->AddParaphrase(fine.GetIndex());

  StatsFile* slow = registry.FindOrOpenStatsFile(slowPath.c_str());
  // The weight operation holds the store's lock until the gate opens, so the last release's
  // rewrite of that store waits as it would for a slow disk.
  std::thread holder([&] { slow->SetWeight(fine, paraphrase, 0.5f); });
  asked.WaitOpen();
  std::thread releaser([&] { registry.ReleaseStatsFile(slow); });

  Gate otherDone;
  std::thread other([&] {
    StatsFile* store = registry.FindOrOpenStatsFile(otherPath.c_str());
    registry.ReleaseStatsFile(store);
    otherDone.Open();
  });
  const bool otherWentOn = otherDone.WaitOpenFor(std::chrono::seconds(20));
  go.Open();
  holder.join();
  releaser.join();
  other.join();
  EXPECT_TRUE(otherWentOn) << "the other store waited for the slow one's rewrite";
  EXPECT_EQ(registry.OpenStoreCount(), 0u);
  // The slow store's rewrite still happened, with the weight set while it waited.
  EXPECT_NE(ReadText(slowPath).find(std::string("s\0l\0o\0w\0", 8)), std::string::npos);
}

}  // namespace
