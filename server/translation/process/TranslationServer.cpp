// The server process's entry.
#include "server/translation/process/TranslationServer.h"

#include "platform/Com.h"
#include "platform/ComPtr.h"
#include "platform/activation/ClassTable.h"
#include "platform/threads/MessageQueue.h"
#include "platform/threads/Thread.h"
#include "server/ClassFactory.h"
#include "server/ServerModule.h"
#include "server/TypeLibrary.h"
#include "server/translation/engine/TranslationEngine.h"
#include "server/translation/process/ComCompat.h"
#include "server/translation/process/ServerCommandLine.h"
#include "server/translation/process/ServerRegistration.h"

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

void Serve(const std::function<void()>& whenServing) {
  uint32_t cookie = 0;
  bool registered = false;
  {
    const ComPtr<ClassFactory<TranslationEngine>> factory =
        MakeComObject<ClassFactory<TranslationEngine>>();
    // A failure here is not fatal: the loop still runs, as a server started by activation must
    // not vanish before the activation times out.
    registered = SUCCEEDED(CoRegisterClassObject(CLSID_TranslationEngine,
                                                 static_cast<IClassFactory*>(factory.Get()),
                                                 CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie));
  }
  if (whenServing) whenServing();
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
  if (registered) CoRevokeClassObject(cookie);
}

}  // namespace

int RunTranslationServer(std::string_view commandLine, std::string_view modulePath,
                         const std::function<void()>& whenServing) {
  // The result is not needed: a thread already in an apartment serves from that one.
  const HRESULT joined = CoInitializeExCompat(nullptr, COINIT_MULTITHREADED);
  const LastUnlockEndsServing shutdown(GetCurrentThreadId());

  int result = 0;
  switch (ParseServerCommandLine(commandLine)) {
    case ServerAction::Unregister:
      result = UnregisterServer();
      break;
    case ServerAction::Register:
      result = RegisterServer(modulePath);
      break;
    case ServerAction::Serve:
      Serve(whenServing);
      break;
  }
  // Leaves the apartment only when this call joined one.
  if (SUCCEEDED(joined)) CoUninitialize();
  return result;
}
