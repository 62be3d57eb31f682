// A client of the engine server in a process of its own, for the tests of what the server does
// when a client dies:
//
//   engine_test_client --hold    creates the engine in its server, starts a background
//                                translation that reads this process's endless source, writes
//                                "pid <server's pid>" once the server reads it, and waits to be
//                                killed
#include "server/translation/process/ClientObjects.h"

#include "platform/Com.h"
#include "platform/ComPtr.h"
#include "platform/activation/ClassTable.h"
#include "platform/remoting/Activation.h"
#include "server/TypeLibrary.h"
#include "server/translation/process/EngineRemoting.h"
#include "server/typelib/ITranslationEngine.h"

#include <unistd.h>

#include <cstdio>
#include <string>

using namespace platform;

int main(int argc, char** argv) {
  if (argc < 2 || std::string(argv[1]) != "--hold") return 2;
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  InstallEngineRemoting();
  ComPtr<ITranslationEngine3> engine;
  HRESULT result = CoCreateInstance(CLSID_TranslationEngine, nullptr, CLSCTX_LOCAL_SERVER,
                                    IID_ITranslationEngine3, reinterpret_cast<void**>(engine.Receive()));
  if (FAILED(result)) {
    std::printf("failed 0x%08X\n", static_cast<unsigned>(result));
    return 1;
  }
  const ComPtr<ClientSource> source = MakeComObject<ClientSource>(
      std::vector<std::u16string>{u"The house is red. "}, /*endless=*/true);
  const ComPtr<ClientSink> sink = MakeComObject<ClientSink>();
  const ComPtr<ClientProgress> progress = MakeComObject<ClientProgress>();
  ComPtr<IDispatch> job;
  result = engine->StartTranslation(static_cast<ITranslationSource*>(source.Get()),
                                    static_cast<ITranslationSink*>(sink.Get()),
                                    static_cast<ISimpleTranslationProgress*>(progress.Get()),
                                    nullptr, job.Receive());
  if (FAILED(result) || !source->WaitForARead()) {
    std::printf("failed 0x%08X\n", static_cast<unsigned>(result));
    return 1;
  }
  uint32_t server = 0;
  remoting::ServingProcessOf(engine.Get(), &server);
  std::printf("pid %u\n", server);
  std::fflush(stdout);
  for (;;) ::pause();
}
