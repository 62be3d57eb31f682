// The object base: identity, the rules of QueryInterface, reference counting and the object lock.
#include "platform/SampleDualInterfaces.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace platform;

namespace {

IUnknown* Query(IUnknown* from, const IID& iid) {
  void* raw = nullptr;
  if (FAILED(from->QueryInterface(iid, &raw))) return nullptr;
  auto* found = static_cast<IUnknown*>(raw);
  found->Release();  // the object stays alive through the test's own reference
  return found;
}

}  // namespace

TEST(ComObject, QueryInterfaceRulesAndIdentity) {
  ComPtr<SampleObject> object = MakeComObject<SampleObject>();
  IUnknown* identity = Query(static_cast<ISample*>(object.Get()), IID_IUnknown);
  ASSERT_NE(identity, nullptr);
  const IID* known[] = {&IID_IUnknown, &IID_IDispatch, &IID_ISample, &IID_IOtherSample};
  for (const IID* from : known) {
    IUnknown* start = Query(identity, *from);
    ASSERT_NE(start, nullptr);
    // Every interface leads to the same identity, to itself, and to every other interface.
    EXPECT_EQ(Query(start, IID_IUnknown), identity);
    EXPECT_EQ(Query(start, *from), start);
    for (const IID* to : known) {
      IUnknown* reached = Query(start, *to);
      ASSERT_NE(reached, nullptr);
      EXPECT_EQ(reached, Query(identity, *to));
    }
  }
  // IDispatch is answered by the interface the map names for it.
  EXPECT_EQ(Query(identity, IID_IDispatch), static_cast<IUnknown*>(static_cast<ISample*>(object.Get())));
  EXPECT_NE(Query(identity, IID_IOtherSample), Query(identity, IID_ISample));

  void* missing = reinterpret_cast<void*>(1);
  EXPECT_EQ(identity->QueryInterface(IID_IErrorInfo, &missing), E_NOINTERFACE);
  EXPECT_EQ(missing, nullptr);
  EXPECT_EQ(identity->QueryInterface(IID_ISample, nullptr), E_POINTER);
}

TEST(ComObject, CountsReferencesAcrossInterfacesAndFreesItself) {
  std::atomic<bool> alive{true};
  auto* object = MakeComObject<SampleObject>().Detach();
  object->alive = &alive;
  IOtherSample* other = nullptr;
  ASSERT_EQ(object->QueryInterface(IID_IOtherSample, reinterpret_cast<void**>(&other)), S_OK);
  EXPECT_EQ(other->AddRef(), 3u);
  EXPECT_EQ(other->Release(), 2u);
  EXPECT_EQ(object->Release(), 1u);
  EXPECT_TRUE(alive);
  EXPECT_EQ(other->Release(), 0u);
  EXPECT_FALSE(alive);
}

TEST(ComObject, ConcurrentReferencesAndTheObjectLock) {
  ComPtr<SampleObject> object = MakeComObject<SampleObject>();
  int guarded = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 1000; ++i) {
        ComPtr<SampleObject> copy = object;
        CriticalSectionHolder outer(copy->ObjectLock());
        CriticalSectionHolder inner(copy->ObjectLock());  // the owner may enter again
        ++guarded;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(guarded, 4000);
  EXPECT_EQ(object->AddRef(), 2u);
  object->Release();
}
