// The server process's entry.
#include "server/translation/process/TranslationServer.h"

#include "platform/Com.h"
#include "platform/ComPtr.h"
#include "platform/activation/ClassTable.h"
#include "platform/remoting/LocalServer.h"
#include "platform/threads/MessageQueue.h"
#include "platform/threads/Thread.h"
#include "server/ClassFactory.h"
#include "server/ServerModule.h"
#include "server/TypeLibrary.h"
#include "server/translation/engine/TranslationEngine.h"
#include "server/translation/process/ComCompat.h"
#include "server/translation/process/EngineRemoting.h"
#include "server/translation/process/ServerCommandLine.h"
#include "server/translation/process/ServerRegistration.h"
#include "server/typelib/EngineTypeLibrary.h"

#include <string>

using namespace platform;

namespace {

// Installs what the last unlock of the server's count does for as long as the server runs.
class LastUnlockEndsServing {
public:
  explicit LastUnlockEndsServing(uint32_t mainThreadId) {
    ServerModule::Instance().SetLastUnlockAction([mainThreadId] {
      // New activations go elsewhere from here on; when the class objects cannot be suspended
      // the server keeps serving with its count at 0.
      if (CoSuspendClassObjectsCompat() == S_OK) PostThreadMessageA(mainThreadId, WM_QUIT, 0, 0);
    });
  }
  ~LastUnlockEndsServing() { ServerModule::Instance().SetLastUnlockAction(nullptr); }
  LastUnlockEndsServing(const LastUnlockEndsServing&) = delete;
  LastUnlockEndsServing& operator=(const LastUnlockEndsServing&) = delete;
};

// Clients may come and go without making an object; when none is connected and no object
// lives, the server ends as its last unlock would end it.
class EndWhenNoClientIsLeft {
public:
  EndWhenNoClientIsLeft() {
    remoting::SetLocalServerIdleHandler([] { ServerModule::Instance().EndIfUnused(); });
  }
  ~EndWhenNoClientIsLeft() { remoting::SetLocalServerIdleHandler(nullptr); }
  EndWhenNoClientIsLeft(const EndWhenNoClientIsLeft&) = delete;
  EndWhenNoClientIsLeft& operator=(const EndWhenNoClientIsLeft&) = delete;
};

void Serve(std::string_view modulePath, const std::function<void()>& whenServing) {
  // The type library is registered at every start; a failure does not keep the server from
  // serving.
  RegisterEngineTypeLibrary(std::string(modulePath));
  InstallEngineRemoting();
  const EndWhenNoClientIsLeft idle;
  uint32_t cookie = 0;
  HRESULT registered = E_FAIL;
  {
    const ComPtr<ClassFactory<TranslationEngine>> factory =
        MakeComObject<ClassFactory<TranslationEngine>>();
    registered = CoRegisterClassObject(CLSID_TranslationEngine,
                                       static_cast<IClassFactory*>(factory.Get()),
                                       CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie);
  }
  // A server no client can reach (another process serves the class, or the runtime directory is
  // not usable) would wait for ever: it ends at once.
  if (FAILED(registered)) return;
  if (whenServing) whenServing();
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
  CoRevokeClassObject(cookie);
  // Clients still connected (holding nothing that keeps the server) learn at once that it left.
  remoting::CloseAllConnections();
}

}  // namespace

int RunTranslationServer(std::string_view commandLine, std::string_view modulePath,
                         const std::function<void()>& whenServing) {
  // The result is not needed: a thread already in an apartment serves from that one.
  const HRESULT joined = CoInitializeExCompat(nullptr, COINIT_MULTITHREADED);
  const LastUnlockEndsServing shutdown(GetCurrentThreadId());

  int result = 0;
  switch (ParseServerCommandLine(commandLine)) {
    case ServerAction::Unregister: {
      // Both are removed; the first failure is the answer.
      result = UnregisterServer();
      const HRESULT library = UnregisterEngineTypeLibrary();
      if (SUCCEEDED(result)) result = library;
      break;
    }
    case ServerAction::Register: {
      result = RegisterServer(modulePath);
      const HRESULT library = RegisterEngineTypeLibrary(std::string(modulePath));
      if (SUCCEEDED(result)) result = library;
      break;
    }
    case ServerAction::Serve:
      Serve(modulePath, whenServing);
      break;
  }
  // Leaves the apartment only when this call joined one.
  if (SUCCEEDED(joined)) CoUninitialize();
  return result;
}
