// The COM core: identities, BSTR layout, apartment bookkeeping and counted references.
#include "platform/Bstr.h"
#include "platform/Com.h"
#include "platform/ComPtr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

using namespace platform;

// Pins down the basic COM pieces: GUID text, HRESULT signs, string layout, per-thread apartments
// and counted pointers. The string tests read the memory before the text pointer, because the
// length is stored there. The apartment tests balance each successful CoInitializeEx or
// CoInitialize with a CoUninitialize, since the state stays with the thread and would leak into
// later tests. The pointer test watches a live-object counter to see that references add up.
TEST(Guid, ParsedFromRegistryText) {
  constexpr GUID id = MakeGuid("{D415E773-7AFF-474B-B1AE-6E385B40B1F3}");
  static_assert(id.Data1 == 0xD415E773u && id.Data2 == 0x7AFF && id.Data3 == 0x474B);
  // Data4 keeps the order of the text: B1AE gives bytes 0 and 1, and the last group fills bytes 2
  // to 7.
  EXPECT_EQ(id.Data4[0], 0xB1);
  EXPECT_EQ(id.Data4[1], 0xAE);
  EXPECT_EQ(id.Data4[7], 0xF3);
  EXPECT_EQ(id, MakeGuid("d415e773-7aff-474b-b1ae-6e385b40b1f3"));
  EXPECT_FALSE(id == MakeGuid("D415E772-7AFF-474B-B1AE-6E385B40B1F3"));
  EXPECT_EQ(IID_IUnknown.Data4[0], 0xC0);
  EXPECT_EQ(IID_IUnknown.Data4[7], 0x46);
}

TEST(HResult, SignAndKnownValues) {
  EXPECT_TRUE(SUCCEEDED(S_OK));
  // S_FALSE is a success too, so comparing with S_OK is not the same test as SUCCEEDED.
  EXPECT_TRUE(SUCCEEDED(S_FALSE));
  EXPECT_TRUE(FAILED(E_INVALIDARG));
  EXPECT_EQ(static_cast<uint32_t>(E_INVALIDARG), 0x80070057u);
  EXPECT_EQ(static_cast<uint32_t>(E_NOINTERFACE), 0x80004002u);
}

TEST(Bstr, LengthPrefixPayloadAndTerminator) {
  BSTR text = SysAllocString(u"Hola");
  ASSERT_NE(text, nullptr);
  uint32_t prefix = 0;
  // The prefix is the four bytes just before the first character. Four characters of two bytes
  // make it 8.
  std::memcpy(&prefix, reinterpret_cast<const unsigned char*>(text) - 4, 4);
  EXPECT_EQ(prefix, 8u);  // bytes, terminator not counted
  EXPECT_EQ(SysStringLen(text), 4u);
  EXPECT_EQ(SysStringByteLen(text), 8u);
  EXPECT_EQ(text[4], u'\0');
  SysFreeString(text);

  // The length comes from the prefix and not from a search for the terminator, so a zero in the
  // middle survives.
  const char16_t withZero[] = {u'a', u'\0', u'b'};
  BSTR counted = SysAllocStringLen(withZero, 3);
  EXPECT_EQ(SysStringLen(counted), 3u);
  EXPECT_EQ(BstrToString(counted), std::u16string(withZero, 3));
  SysFreeString(counted);

  // A null source with a length gives that many zero characters, unlike the null result of
  // SysAllocString(nullptr).
  BSTR zeros = SysAllocStringLen(nullptr, 2);
  EXPECT_EQ(BstrToString(zeros), std::u16string(2, u'\0'));
  SysFreeString(zeros);
}

TEST(Bstr, NullIsTheEmptyString) {
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_EQ(SysStringByteLen(nullptr), 0u);
  EXPECT_EQ(BstrToString(nullptr), u"");
  SysFreeString(nullptr);
  EXPECT_EQ(SysAllocStringLen(u"x", 0x80000000u), nullptr);  // byte count would not fit

  // An empty text is a real allocation of length 0. Only the pointer tells it from null.
  ScopedBstr empty(u"");
  EXPECT_NE(empty.Get(), nullptr);
  EXPECT_EQ(SysStringLen(empty.Get()), 0u);
}

TEST(Bstr, ScopedOwnerReceivesAndReleases) {
  ScopedBstr owner(u"first");
  *owner.Receive() = SysAllocString(u"second");  // the first text is freed
  EXPECT_EQ(BstrToString(owner.Get()), u"second");
  // Release hands the string to the caller, who must free it.
  BSTR released = owner.Release();
  EXPECT_EQ(owner.Get(), nullptr);
  SysFreeString(released);
}

TEST(ComApartments, NestingAndChangedMode) {
  // A fresh thread starts without an apartment, whatever the test runner's own thread has done.
  std::thread([] {
    EXPECT_EQ(CurrentComApartment(), ComApartment::None);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
    // A refused change of mode adds no nesting level: the two successful calls above are undone by
    // exactly two CoUninitialize calls below.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), RPC_E_CHANGED_MODE);
    EXPECT_EQ(CoInitialize(nullptr), RPC_E_CHANGED_MODE);
    EXPECT_EQ(CurrentComApartment(), ComApartment::MultiThreaded);
    CoUninitialize();
    EXPECT_EQ(CurrentComApartment(), ComApartment::MultiThreaded);
    CoUninitialize();
    EXPECT_EQ(CurrentComApartment(), ComApartment::None);
    CoUninitialize();  // unbalanced: nothing happens
    // Once the count is back at zero, the thread may pick the other mode.
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    EXPECT_EQ(CurrentComApartment(), ComApartment::SingleThreaded);
    CoUninitialize();
  }).join();
}

TEST(ComApartments, EachThreadKeepsItsOwn) {
  ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
  std::thread([] {
    EXPECT_EQ(CurrentComApartment(), ComApartment::None);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    CoUninitialize();
  }).join();
  EXPECT_EQ(CurrentComApartment(), ComApartment::SingleThreaded);
  CoUninitialize();
}

TEST(ComApartments, RefusesReservedPointerAndUnknownFlags) {
  int reserved = 0;
  EXPECT_EQ(CoInitializeEx(&reserved, COINIT_MULTITHREADED), E_INVALIDARG);
  EXPECT_EQ(CoInitializeEx(nullptr, 0x100), E_INVALIDARG);
  EXPECT_EQ(CurrentComApartment(), ComApartment::None);
}

namespace {

// Minimal object whose counter shows whether it still exists. The count is a plain integer, so it
// must stay on one thread.
class Counted final : public IUnknown {
public:
  explicit Counted(int& live) : live_(live) { ++live_; }
  HRESULT QueryInterface(const IID& iid, void** object) override {
    *object = nullptr;
    if (!(iid == IID_IUnknown)) return E_NOINTERFACE;
    *object = static_cast<IUnknown*>(this);
    AddRef();
    return S_OK;
  }
  uint32_t AddRef() override { return ++references_; }
  uint32_t Release() override {
    // The new count is kept in a local because the member is gone after delete.
    const uint32_t left = --references_;
    if (left == 0) delete this;
    return left;
  }

private:
  // Private, so the object can only end through Release and can't be placed on the stack.
  ~Counted() { --live_; }
  int& live_;
  // The creator owns the first reference, which Adopt takes over without adding another.
  uint32_t references_ = 1;
};

}  // namespace

TEST(ComPtr, BalancesEveryReference) {
  int live = 0;
  {
    auto first = ComPtr<IUnknown>::Adopt(new Counted(live));
    ComPtr<IUnknown> copy = first;
    ComPtr<IUnknown> queried;
    EXPECT_EQ(QueryInterfaceInto(first.Get(), IID_IUnknown, queried), S_OK);
    // The failed query must also empty the pointer that the query before it filled.
    EXPECT_EQ(QueryInterfaceInto(first.Get(), IID_IDispatch, queried), E_NOINTERFACE);
    EXPECT_FALSE(queried);
    ComPtr<IUnknown> moved = std::move(copy);
    EXPECT_FALSE(copy);
    // The counter counts objects, not references, so copies and moves leave it at 1.
    EXPECT_EQ(live, 1);
  }
  EXPECT_EQ(live, 0);
}
