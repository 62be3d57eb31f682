// A rehearsal of the server's life: its class object is registered, a client on another thread
// creates and releases an object, the last unlock suspends the class objects and ends the
// message loop, and the class object is revoked. Also the class factory's own rules.
#include "platform/ComPtr.h"
#include "platform/activation/ClassTable.h"
#include "platform/threads/MessageQueue.h"
#include "platform/threads/Thread.h"
#include "server/ClassFactory.h"
#include "server/ServerModule.h"
#include "support/CountedObject.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>

using namespace platform;

namespace {

constexpr CLSID kRehearsalClass = MakeGuid("{5A1B2C3D-0000-4000-8000-0000000051E5}");

class Apartment {
public:
  Apartment() { CoInitializeEx(nullptr, COINIT_MULTITHREADED); }
  ~Apartment() { CoUninitialize(); }
};

std::atomic<int> liveEngines{0};

// Stands in for the engine: a counted server object.
class RehearsalEngine final : public ComObject<RehearsalEngine, IUnknown> {
public:
  RehearsalEngine() { ++liveEngines; }
  ~RehearsalEngine() override { --liveEngines; }

  static std::span<const InterfaceMapEntry<RehearsalEngine>> InterfaceMap() {
    static const std::array<InterfaceMapEntry<RehearsalEngine>, 1> map = {
        MapInterface<RehearsalEngine, IUnknown>(IID_IUnknown)};
    return map;
  }

private:
  ServerLockHolder lock_;
};

// Restores the module's last-unlock action when a test ends.
class LastUnlockAction {
public:
  explicit LastUnlockAction(std::function<void()> action) {
    ServerModule::Instance().SetLastUnlockAction(std::move(action));
  }
  ~LastUnlockAction() { ServerModule::Instance().SetLastUnlockAction(nullptr); }
};

struct Client {
  uint32_t mainThreadId = 0;
  HRESULT created = E_FAIL;
  int32_t countWhileHeld = -1;
};

uint32_t RunClient(void* parameter) {
  auto* client = static_cast<Client*>(parameter);
  Apartment apartment;
  IUnknown* engine = nullptr;
  client->created = CoCreateInstance(kRehearsalClass, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown,
                                     reinterpret_cast<void**>(&engine));
  if (FAILED(client->created)) {
    // Ends the loop anyway, so that a failure shows as a failed check, not a hang.
    PostThreadMessageA(client->mainThreadId, WM_QUIT, 0, 0);
    return 1;
  }
  client->countWhileHeld = ServerModule::Instance().LockCount();
  engine->Release();  // the last object: the server begins to shut down here
  return 0;
}

}  // namespace

TEST(ServerShutdown, LastReleaseEndsTheMessageLoopAndTheClassObjectIsRevoked) {
  Apartment apartment;
  ASSERT_EQ(ServerModule::Instance().LockCount(), 0);
  Client client;
  client.mainThreadId = GetCurrentThreadId();
  LastUnlockAction shutdown([mainThreadId = client.mainThreadId] {
    if (CoSuspendClassObjects() == S_OK) PostThreadMessageA(mainThreadId, WM_QUIT, 0, 0);
  });

  uint32_t cookie = 0;
  {
    ComPtr<ClassFactory<RehearsalEngine>> factory = MakeComObject<ClassFactory<RehearsalEngine>>();
    ASSERT_EQ(CoRegisterClassObject(kRehearsalClass, static_cast<IClassFactory*>(factory.Get()),
                                    CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie),
              S_OK);
  }
  EXPECT_EQ(ServerModule::Instance().LockCount(), 0);  // the class object takes no count

  ScopedHandle clientThread(CreateThread(nullptr, 0, RunClient, &client, 0, nullptr));
  ASSERT_TRUE(clientThread);
  MSG message;
  int dispatched = 0;
  while (GetMessageA(&message, nullptr, 0, 0) != 0) {
    DispatchMessageA(&message);
    ++dispatched;
  }
  // The loop has ended, so the class objects are suspended: no new activation is served.
  void* late = nullptr;
  EXPECT_EQ(CoCreateInstance(kRehearsalClass, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown, &late),
            CO_E_SERVER_STOPPING);
  EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
  ASSERT_EQ(WaitForSingleObject(clientThread.Get(), INFINITE), WAIT_OBJECT_0);

  EXPECT_EQ(client.created, S_OK);
  EXPECT_EQ(client.countWhileHeld, 1);
  EXPECT_EQ(dispatched, 0);
  EXPECT_EQ(liveEngines.load(), 0);
  EXPECT_EQ(ServerModule::Instance().LockCount(), 0);
}

TEST(ClassFactory, CreatesCountedObjectsAndCountsClientLocks) {
  int lastUnlocks = 0;
  LastUnlockAction counting([&] { ++lastUnlocks; });
  ComPtr<ClassFactory<RehearsalEngine>> factory = MakeComObject<ClassFactory<RehearsalEngine>>();

  EXPECT_EQ(factory->LockServer(1), S_OK);
  EXPECT_EQ(ServerModule::Instance().LockCount(), 1);
  EXPECT_EQ(factory->LockServer(0), S_OK);
  EXPECT_EQ(lastUnlocks, 1);
  // A stray unlock is refused instead of driving the count below 0.
  EXPECT_EQ(factory->LockServer(0), E_UNEXPECTED);
  EXPECT_EQ(ServerModule::Instance().LockCount(), 0);

  auto* outer = new CountedObject;
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(factory->CreateInstance(outer, IID_IUnknown, &object), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(outer->References(), 1u);
  outer->Release();
  EXPECT_EQ(object, nullptr);
  // An object that does not answer the interface asked for is destroyed again.
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(liveEngines.load(), 0);
  EXPECT_EQ(lastUnlocks, 2);
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, nullptr), E_POINTER);
}
