// The counted handle over a record of two COM references.
#include "core/system/CountedComPair.h"

#include "platform/Com.h"


#include <gtest/gtest.h>

#include <vector>

namespace {

// Records the order in which its objects are released for the last time.
class ReleaseLog final : public platform::IUnknown {
public:
  // The log is held by reference, so it has to be declared before the object that writes to it.
  ReleaseLog(std::vector<int>& log, int id) : log_(log), id_(id) {}
  platform::HRESULT QueryInterface(const platform::IID&, void**) override {
    return platform::E_NOINTERFACE;
  }
  uint32_t AddRef() override { return ++references_; }
  // The tests keep these objects on the stack, so the last release only records the id and deletes
  // nothing.
  uint32_t Release() override {
    if (--references_ == 0) log_.push_back(id_);
    return references_;
  }
  // Starts at 1 for the reference that the test hands over to the record.
  uint32_t references_ = 1;

private:
  std::vector<int>& log_;
  int id_;
};

struct Pair {
  platform::IUnknown* first;
  platform::IUnknown* second;
};

// The copied pointers need references of their own, because both records will release them later.
// Either pointer may be null.
Pair* ClonePair(const Pair& pair) {
  if (pair.first != nullptr) pair.first->AddRef();
  if (pair.second != nullptr) pair.second->AddRef();
  return new Pair(pair);
}

TEST(CountedComPairTest, LastHandleReleasesSecondThenFirst) {
  std::vector<int> log;
  ReleaseLog first(log, 1);
  ReleaseLog second(log, 2);
  {
    // The handle takes over the record and the references in it, so there is no AddRef here. The
    // inner scope ends both handles before the log is read.
    CountedComPair<Pair> handle(new Pair{&first, &second}, &ClonePair);
    CountedComPair<Pair> copy = handle;
    EXPECT_EQ(handle.UseCount(), 2);
    EXPECT_EQ(copy.Get(), handle.Get());
  }
  EXPECT_EQ(log, (std::vector<int>{2, 1}));
}

TEST(CountedComPairTest, MakeUniqueClonesOnlyASharedRecord) {
  std::vector<int> log;
  ReleaseLog first(log, 1);
  CountedComPair<Pair> handle(new Pair{&first, nullptr}, &ClonePair);
  Pair* const original = handle.Get();
  handle.MakeUnique();
  // With one user there is nothing to separate, and the record stays in place.
  EXPECT_EQ(handle.Get(), original);

  CountedComPair<Pair> copy = handle;
  copy.MakeUnique();
  EXPECT_NE(copy.Get(), original);
  EXPECT_EQ(copy.UseCount(), 1);
  EXPECT_EQ(handle.UseCount(), 1);
  // One reference for the original record and one for the clone.
  EXPECT_EQ(first.references_, 2u);
  // Assignment drops the clone, whose reference goes with it (2 to 1), and then shares the
  // original record again.
  copy = handle;
  EXPECT_EQ(handle.UseCount(), 2);
  EXPECT_EQ(first.references_, 1u);
}

}  // namespace
