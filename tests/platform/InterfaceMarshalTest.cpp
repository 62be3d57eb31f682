// Handing interface pointers between threads through streams, with balanced references.
#include "platform/ComPtr.h"
#include "platform/activation/InterfaceMarshal.h"
#include "platform/storage/MemoryStream.h"
#include "platform/threads/Thread.h"
#include "support/CountedObject.h"

#include <gtest/gtest.h>

#include <thread>

using namespace platform;

namespace {

// Joins the thread's apartment for a test's lifetime.
class Apartment {
public:
  // Initialization counts per thread, so the object must be created and destroyed on the thread
  // that makes the marshalling calls.
  Apartment() { CoInitializeEx(nullptr, COINIT_MULTITHREADED); }
  ~Apartment() { CoUninitialize(); }
};

// Carries the stream to the receiving thread and its findings back. There is no lock: the sender
// fills it before the thread starts and reads it only after waiting for the thread to end. E_FAIL
// as the start value keeps a thread that never ran from looking like a success.
struct Delivery {
  IStream* stream = nullptr;
  IUnknown* received = nullptr;
  HRESULT result = E_FAIL;
  uint32_t referencesSeen = 0;
};

uint32_t Receive(void* parameter) {
  auto* delivery = static_cast<Delivery*>(parameter);
  // Must come before the stream is read, because the marshalling calls need an apartment. As a
  // local it also outlives the Release below.
  Apartment apartment;
  void* raw = nullptr;
  delivery->result = CoGetInterfaceAndReleaseStream(delivery->stream, IID_IUnknown, &raw);
  if (SUCCEEDED(delivery->result)) {
    auto* object = static_cast<IUnknown*>(raw);
    // Kept only to compare addresses later; the reference behind it is given up a few lines down.
    delivery->received = object;
    // Counted while the receiver still holds its reference: one for the creator and one taken from
    // the stream make 2.
    delivery->referencesSeen = static_cast<CountedObject*>(object)->References();
    object->Release();
  }
  return 0;
}

}  // namespace

TEST(InterfaceMarshal, PointerHandedToAnotherThreadIsUsableThereAndBalanced) {
  Apartment apartment;
  auto* object = new CountedObject;
  Delivery delivery;
  ASSERT_EQ(CoMarshalInterThreadInterfaceInStream(IID_IUnknown, object, &delivery.stream), S_OK);
  EXPECT_EQ(object->References(), 2u);  // the stream holds one

  HANDLE thread = CreateThread(nullptr, 0, Receive, &delivery, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  // The fields of delivery may be read only after this wait, and delivery must stay alive until
  // then because the thread writes into it.
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  EXPECT_EQ(delivery.result, S_OK);
  EXPECT_EQ(delivery.received, object);
  EXPECT_EQ(delivery.referencesSeen, 2u);  // the stream's reference moved to the receiver
  // The receiver released what it took, so only the creator's reference is left, and the Release
  // below ends the object.
  EXPECT_EQ(object->References(), 1u);
  object->Release();
}

TEST(InterfaceMarshal, UnreadHandOverReleasesItsReferenceWithTheStream) {
  Apartment apartment;
  auto* object = new CountedObject;
  IStream* stream = nullptr;
  ASSERT_EQ(CoMarshalInterThreadInterfaceInStream(IID_IUnknown, object, &stream), S_OK);
  // Nobody took the pointer, so the end of the stream has to drop the reference it held, bringing
  // the count from 2 back to 1.
  stream->Release();
  EXPECT_EQ(object->References(), 1u);
  object->Release();
}

TEST(InterfaceMarshal, FailuresLeaveNothingBehind) {
  Apartment apartment;
  auto* object = new CountedObject;
  // A non-null start value, never dereferenced, so that the null check below proves that the
  // failing call cleared the result.
  IStream* stream = reinterpret_cast<IStream*>(1);
  EXPECT_EQ(CoMarshalInterThreadInterfaceInStream(IID_IDispatch, object, &stream), E_NOINTERFACE);
  EXPECT_EQ(stream, nullptr);
  EXPECT_EQ(CoMarshalInterThreadInterfaceInStream(IID_IUnknown, nullptr, &stream), E_INVALIDARG);
  EXPECT_EQ(CoMarshalInterThreadInterfaceInStream(IID_IUnknown, object, nullptr), E_INVALIDARG);
  EXPECT_EQ(object->References(), 1u);

  // A reference is taken once; a second taking from a stream kept alive finds it gone. A failed
  // QueryInterface still uses up the hand-over and releases its reference.
  ASSERT_EQ(CoMarshalInterThreadInterfaceInStream(IID_IUnknown, object, &stream), S_OK);
  // Each CoGetInterfaceAndReleaseStream call releases the stream once. The extra reference keeps
  // it alive after the first call, and the second call uses it up.
  stream->AddRef();
  void* raw = reinterpret_cast<void*>(1);
  EXPECT_EQ(CoGetInterfaceAndReleaseStream(stream, IID_IDispatch, &raw), E_NOINTERFACE);
  EXPECT_EQ(raw, nullptr);
  EXPECT_EQ(object->References(), 1u);
  EXPECT_EQ(CoGetInterfaceAndReleaseStream(stream, IID_IUnknown, &raw), CO_E_OBJNOTCONNECTED);

  // A plain stream is no hand-over; it is released all the same.
  IStream* plain = nullptr;
  ASSERT_EQ(CreateMemoryStream(&plain), S_OK);
  EXPECT_EQ(CoGetInterfaceAndReleaseStream(plain, IID_IUnknown, &raw), E_INVALIDARG);
  EXPECT_EQ(CoGetInterfaceAndReleaseStream(nullptr, IID_IUnknown, &raw), E_INVALIDARG);
  object->Release();
}

TEST(InterfaceMarshal, NeedsAnApartment) {
  auto* object = new CountedObject;
  IStream* stream = nullptr;
  // A fresh thread has joined no apartment, so the call must fail before it takes a reference or
  // sets the stream.
  std::thread([&] {
    EXPECT_EQ(CoMarshalInterThreadInterfaceInStream(IID_IUnknown, object, &stream),
              CO_E_NOTINITIALIZED);
  }).join();
  EXPECT_EQ(stream, nullptr);
  EXPECT_EQ(object->References(), 1u);
  object->Release();
}
