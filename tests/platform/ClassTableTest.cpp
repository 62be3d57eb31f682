// The process's class table: registering, finding, activating, suspending and revoking.
#include "platform/ComPtr.h"
#include "platform/activation/ClassTable.h"
#include "support/CountedObject.h"

#include <gtest/gtest.h>

#include <thread>

using namespace platform;

namespace {

// Both tests use this one identifier against a table shared by the process, so each has to leave
// it unregistered: the first revokes its cookie, and the second makes only registrations that are
// refused.
constexpr CLSID kSampleClass = MakeGuid("{5A1B2C3D-0000-4000-8000-00000000C1A5}");

// Keeps the calling thread in the multithreaded apartment for the length of a scope. Declare it
// first in a test: locals are destroyed in reverse order, so interface pointers are released
// before CoUninitialize runs.
class Apartment {
public:
  Apartment() { CoInitializeEx(nullptr, COINIT_MULTITHREADED); }
  ~Apartment() { CoUninitialize(); }
};

// A class factory that makes CountedObjects and counts its own references like them.
class SampleFactory final : public IClassFactory {
public:
  // The output is cleared before the identifier is checked, so a refused interface leaves null
  // behind. A successful call adds a reference that the caller has to release.
  HRESULT QueryInterface(const IID& iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IClassFactory) return E_NOINTERFACE;
    *object = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  uint32_t AddRef() override { return ++references; }
  uint32_t Release() override { return --references; }  // lives on the test's stack

  HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) override {
    *object = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    // The creator's own reference is held across the query and given up after it, which leaves the
    // caller's reference as the one that keeps the object alive. Releasing first could destroy the
    // object before it is queried.
    auto* created = new CountedObject;
    const HRESULT result = created->QueryInterface(iid, object);
    created->Release();
    // Calls refused for aggregation return earlier and are not counted, so the tests can tell
    // whether an activation got as far as making an object.
    ++made;
    return result;
  }
  HRESULT LockServer(int32_t) override { return S_OK; }

  // Starts at 1 for the test itself; anything above that is a reference held by the table or by a
  // caller.
  uint32_t references = 1;
  int made = 0;
};

}  // namespace

// The steps build on each other: the reference and creation counts checked near the end cover all
// the refused calls before them.
TEST(ClassTable, RegisteredClassServesActivationsUntilSuspendedAndRevoked) {
  Apartment apartment;
  SampleFactory factory;
  uint32_t cookie = 0;
  ASSERT_EQ(CoRegisterClassObject(kSampleClass, &factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE,
                                  &cookie),
            S_OK);
  EXPECT_NE(cookie, 0u);
  EXPECT_EQ(factory.references, 2u);  // the table keeps one

  ComPtr<IUnknown> object;
  ASSERT_EQ(CoCreateInstance(kSampleClass, nullptr, CLSCTX_ALL, IID_IUnknown,
                             reinterpret_cast<void**>(object.Receive())),
            S_OK);
  EXPECT_TRUE(object);
  EXPECT_EQ(factory.made, 1);

  ComPtr<IClassFactory> found;
  ASSERT_EQ(CoGetClassObject(kSampleClass, CLSCTX_LOCAL_SERVER, nullptr, IID_IClassFactory,
                             reinterpret_cast<void**>(found.Receive())),
            S_OK);
  // The table hands out the registered factory itself, not a wrapper. This pointer holds a
  // reference too, so it is reset before the final count is checked.
  EXPECT_EQ(found.Get(), &factory);
  found.Reset();

  // Only the registered contexts find it; a second registration of the class is refused.
  void* raw = reinterpret_cast<void*>(1);
  EXPECT_EQ(CoCreateInstance(kSampleClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &raw),
            REGDB_E_CLASSNOTREG);
  // The pointer was preset to a non-null value, so null here proves that the failed call cleared
  // it.
  EXPECT_EQ(raw, nullptr);
  uint32_t second = 0;
  EXPECT_EQ(CoRegisterClassObject(kSampleClass, &factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE,
                                  &second),
            CO_E_OBJISREG);
  EXPECT_EQ(CoCreateInstance(kSampleClass, &factory, CLSCTX_ALL, IID_IUnknown, &raw),
            CLASS_E_NOAGGREGATION);

  // Suspended: activations are refused with a clear answer until the class is revoked.
  ASSERT_EQ(CoSuspendClassObjects(), S_OK);
  // The class is still in the table, so the answer differs from the "not registered" one that
  // follows the revocation.
  EXPECT_EQ(CoCreateInstance(kSampleClass, nullptr, CLSCTX_ALL, IID_IUnknown, &raw),
            CO_E_SERVER_STOPPING);
  EXPECT_EQ(raw, nullptr);
  EXPECT_EQ(factory.made, 1);

  ASSERT_EQ(CoRevokeClassObject(cookie), S_OK);
  // Back to the test's own reference: the table dropped its one, and the refused second
  // registration kept none.
  EXPECT_EQ(factory.references, 1u);
  EXPECT_EQ(CoRevokeClassObject(cookie), CO_E_OBJNOTREG);
  EXPECT_EQ(CoCreateInstance(kSampleClass, nullptr, CLSCTX_ALL, IID_IUnknown, &raw),
            REGDB_E_CLASSNOTREG);
}

// Each bad call differs from a valid one in a single argument: no factory, no place for the
// cookie, single use, no context, or no place for the object.
TEST(ClassTable, RefusesBadRegistrationsAndThreadsOutsideAnApartment) {
  Apartment apartment;
  SampleFactory factory;
  uint32_t cookie = 0;
  EXPECT_EQ(CoRegisterClassObject(kSampleClass, nullptr, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE,
                                  &cookie),
            E_INVALIDARG);
  EXPECT_EQ(CoRegisterClassObject(kSampleClass, &factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE,
                                  nullptr),
            E_INVALIDARG);
  EXPECT_EQ(CoRegisterClassObject(kSampleClass, &factory, CLSCTX_LOCAL_SERVER, REGCLS_SINGLEUSE,
                                  &cookie),
            E_INVALIDARG);
  EXPECT_EQ(CoRegisterClassObject(kSampleClass, &factory, 0, REGCLS_MULTIPLEUSE, &cookie),
            E_INVALIDARG);
  EXPECT_EQ(CoCreateInstance(kSampleClass, nullptr, CLSCTX_ALL, IID_IUnknown, nullptr),
            E_INVALIDARG);
  EXPECT_EQ(factory.references, 1u);

  // Membership counts per thread: the new thread has not entered an apartment, although the test's
  // thread has. Joining at once keeps the captured locals alive while it runs.
  std::thread([&] {
    void* raw = nullptr;
    // The class is not registered either, so this result shows that the apartment is checked
    // before the table is searched.
    EXPECT_EQ(CoCreateInstance(kSampleClass, nullptr, CLSCTX_ALL, IID_IUnknown, &raw),
              CO_E_NOTINITIALIZED);
    EXPECT_EQ(CoRegisterClassObject(kSampleClass, &factory, CLSCTX_LOCAL_SERVER,
                                    REGCLS_MULTIPLEUSE, &cookie),
              CO_E_NOTINITIALIZED);
    EXPECT_EQ(CoSuspendClassObjects(), CO_E_NOTINITIALIZED);
  }).join();
}
