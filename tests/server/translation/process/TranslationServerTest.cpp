// The server process's life in one test process: registration, serving a client through the
// class table, and the end of serving when the last object goes.
#include "server/translation/process/TranslationServer.h"

#include "support/TempDirectory.h"

#include "platform/Com.h"
#include "platform/ComPtr.h"
#include "platform/Registry.h"
#include "platform/activation/ClassTable.h"
#include "platform/threads/MessageQueue.h"
#include "platform/threads/Thread.h"
#include "server/ServerModule.h"
#include "server/TypeLibrary.h"
#include "server/typelib/ITranslationEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

using namespace platform;

namespace {

constexpr const char* kModule = "/opt/engine/bin/translation_server";

class Apartment {
public:
  Apartment() { CoInitializeEx(nullptr, COINIT_MULTITHREADED); }
  ~Apartment() { CoUninitialize(); }
};

bool ClassIsRegistered() {
  HKEY opened = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, "CLSID\\{335EACE0-D63C-47a9-8BA9-9C689988B994}", 0,
                    KEY_READ, &opened) != ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(opened);
  return true;
}

// What the client thread saw while the server served.
struct ClientRun {
  HRESULT created = E_FAIL;
  HRESULT createdWhileOnlyTheSpecificationLived = E_FAIL;
  int32_t countWithEngineAndSpecification = -1;
  int32_t countWithSpecificationAlone = -1;
};

void RunClient(ClientRun& run, uint32_t serverThreadId) {
  Apartment apartment;
  ComPtr<ITranslationEngine3> engine;
  run.created = CoCreateInstance(CLSID_TranslationEngine, nullptr, CLSCTX_LOCAL_SERVER,
                                 IID_ITranslationEngine3, reinterpret_cast<void**>(engine.Receive()));
  if (FAILED(run.created)) {
    // Ends the loop anyway, so that a failure shows as a failed check, not a hang.
    PostThreadMessageA(serverThreadId, WM_QUIT, 0, 0);
    return;
  }
  ComPtr<IDispatch> specification;
  engine->get_TranslationEngineSpecification(specification.Receive());
  run.countWithEngineAndSpecification = ServerModule::Instance().LockCount();
  engine.Reset();
  // The specification keeps its engine, and with it the server.
  run.countWithSpecificationAlone = ServerModule::Instance().LockCount();
  ComPtr<IUnknown> another;
  run.createdWhileOnlyTheSpecificationLived =
      CoCreateInstance(CLSID_TranslationEngine, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown,
                       reinterpret_cast<void**>(another.Receive()));
  another.Reset();
  specification.Reset();  // the last object: the server ends its loop
}

}  // namespace

TEST(TranslationServer, RegistersServesAClientEndsWithItsLastObjectAndUnregisters) {
  TempDirectory registry;
  ::setenv(kRegistryDirectoryVariable, registry.Path().c_str(), 1);
  ASSERT_EQ(ServerModule::Instance().LockCount(), 0);

  EXPECT_EQ(RunTranslationServer("-RegServer", kModule), 0);
  EXPECT_TRUE(ClassIsRegistered());
  EXPECT_EQ(CurrentComApartment(), ComApartment::None);  // the apartment was left again

  ClientRun run;
  std::thread client;
  const uint32_t serverThread = GetCurrentThreadId();
  const int served = RunTranslationServer("", kModule, [&] {
    client = std::thread([&] { RunClient(run, serverThread); });
  });
  ASSERT_TRUE(client.joinable());
  client.join();
  EXPECT_EQ(served, 0);
  EXPECT_EQ(run.created, S_OK);
  EXPECT_EQ(run.countWithEngineAndSpecification, 2);
  EXPECT_EQ(run.countWithSpecificationAlone, 2);
  EXPECT_EQ(run.createdWhileOnlyTheSpecificationLived, S_OK);
  EXPECT_EQ(ServerModule::Instance().LockCount(), 0);
  {
    // The class object was revoked when serving ended: an activation now goes to the registered
    // program, which here does not exist.
    Apartment apartment;
    void* late = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_TranslationEngine, nullptr, CLSCTX_LOCAL_SERVER,
                               IID_IUnknown, &late),
              CO_E_SERVER_EXEC_FAILURE);
  }

  EXPECT_EQ(RunTranslationServer("/unregserver", kModule), 0);
  EXPECT_FALSE(ClassIsRegistered());
  ::unsetenv(kRegistryDirectoryVariable);
}
