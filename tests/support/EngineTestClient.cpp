// A client of the engine server in a process of its own, for the tests of what the server does
// when a client dies or stops answering:
//
//   engine_test_client --hold    creates the engine in its server, starts a background
//                                translation that reads this process's endless source, writes
//                                "pid <server's pid>" once the server reads it, and waits to be
//                                killed
//   engine_test_client --stuck   the same, but the source answers its first read only: the
//                                line is written once the server waits for the second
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
  const std::string mode = argc < 2 ? "" : argv[1];
  if (mode != "--hold" && mode != "--stuck") return 2;
  const bool stuck = mode == "--stuck";
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  InstallEngineRemoting();
  ComPtr<ITranslationEngine3> engine;
  HRESULT result = CoCreateInstance(CLSID_TranslationEngine, nullptr, CLSCTX_LOCAL_SERVER,
                                    IID_ITranslationEngine3, reinterpret_cast<void**>(engine.Receive()));
  if (FAILED(result)) {
    std::printf("failed 0x%08X\n", static_cast<unsigned>(result));
    return 1;
  }
  // Stuck, a sentence and the start of the next, so that the chain asks for more in the middle
  // of one.
  const ComPtr<ClientSource> source =
      stuck ? MakeComObject<ClientSource>(std::vector<std::u16string>{u"The house is red. The cat "},
                                          ClientSource::Then::NeverAnswer)
            : MakeComObject<ClientSource>(std::vector<std::u16string>{u"The house is red. "},
                                          ClientSource::Then::RepeatLastSlowly);
  const ComPtr<ClientSink> sink = MakeComObject<ClientSink>();
  const ComPtr<ClientProgress> progress = MakeComObject<ClientProgress>();
  ComPtr<IDispatch> job;
  result = engine->StartTranslation(static_cast<ITranslationSource*>(source.Get()),
                                    static_cast<ITranslationSink*>(sink.Get()),
                                    static_cast<ISimpleTranslationProgress*>(progress.Get()),
                                    nullptr, job.Receive());
  if (FAILED(result) || !source->WaitForReads(stuck ? 2 : 1)) {
    std::printf("failed 0x%08X\n", static_cast<unsigned>(result));
    return 1;
  }
  uint32_t server = 0;
  remoting::ServingProcessOf(engine.Get(), &server);
  std::printf("pid %u\n", server);
  std::fflush(stdout);
  for (;;) ::pause();
}
