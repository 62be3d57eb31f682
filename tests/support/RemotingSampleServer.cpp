// A local server of one sample class, for the activation tests of the platform, and a client of
// it that runs in a process of its own.
//
//   remoting_sample_server [-Embedding]   serves the class until its last object is gone (or no
//                                         client is connected and no object lives)
//   remoting_sample_server --client S     activates the class, writes "pid <server's pid>" on a
//                                         line, holds the object S seconds and ends
//   remoting_sample_server --connect P    connects to the socket P and greets the server: exit
//                                         status 0 when welcomed, 13 when access is denied
#include "platform/SampleDualInterfaces.h"
#include "support/RemotingSampleClass.h"

#include "platform/Com.h"
#include "platform/ComObject.h"
#include "platform/activation/ClassTable.h"
#include "platform/remoting/Activation.h"
#include "platform/remoting/LocalServer.h"
#include "platform/remoting/LocalSocket.h"
#include "platform/remoting/RemoteInterfaces.h"
#include "platform/threads/MessageQueue.h"
#include "platform/threads/Thread.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <type_traits>

using namespace platform;

namespace {

std::atomic<int32_t> liveObjects{0};
std::atomic<uint32_t> mainThread{0};

void EndServing() {
  if (CoSuspendClassObjects() == S_OK) PostThreadMessageA(mainThread.load(), WM_QUIT, 0, 0);
}

// The sample object, counted while it lives.
class CountedSample final : public ComObject<CountedSample, DualInterfaceImpl<ISample>> {
public:
  CountedSample() { liveObjects.fetch_add(1); }
  static std::span<const InterfaceMapEntry<CountedSample>> InterfaceMap() {
    static constexpr InterfaceMapEntry<CountedSample> map[] = {
        MapInterface<CountedSample, ISample>(IID_ISample),
        MapInterface<CountedSample, ISample>(IID_IDispatch),
    };
    return map;
  }
  HRESULT get_Name(BSTR* name) override {
    *name = SysAllocString(u"served");
    return S_OK;
  }
  HRESULT put_Name(BSTR) override { return S_OK; }
  HRESULT Add(int32_t a, uint32_t b, int32_t* sum) override {
    *sum = a + static_cast<int32_t>(b);
    return S_OK;
  }
  HRESULT Describe(VARIANT, IDispatch*, BSTR*, float*) override { return E_NOTIMPL; }
  HRESULT Fail() override { return E_FAIL; }

private:
  ~CountedSample() override {
    if (liveObjects.fetch_sub(1) == 1) EndServing();
  }
};

class Factory final : public ComObject<Factory, IClassFactory> {
public:
  static std::span<const InterfaceMapEntry<Factory>> InterfaceMap() {
    static constexpr InterfaceMapEntry<Factory> map[] = {
        MapInterface<Factory, IClassFactory>(IID_IClassFactory),
    };
    return map;
  }
  HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) override {
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    return MakeComObject<CountedSample>()->QueryInterface(iid, object);
  }
  HRESULT LockServer(int32_t) override { return S_OK; }
};

int Serve() {
  mainThread.store(GetCurrentThreadId());
  remoting::SetLocalServerIdleHandler([] {
    if (liveObjects.load() == 0) EndServing();
  });
  uint32_t cookie = 0;
  {
    const ComPtr<Factory> factory = MakeComObject<Factory>();
    if (FAILED(CoRegisterClassObject(kRemotingSampleClass, static_cast<IClassFactory*>(factory.Get()),
                                     CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie))) {
      return 1;
    }
  }
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
  CoRevokeClassObject(cookie);
  remoting::CloseAllConnections();
  return 0;
}

int Client(int seconds) {
  ComPtr<ISample> sample;
  const HRESULT created = CoCreateInstance(kRemotingSampleClass, nullptr, CLSCTX_LOCAL_SERVER,
                                           IID_ISample, reinterpret_cast<void**>(sample.Receive()));
  if (FAILED(created)) {
    std::printf("failed 0x%08X\n", static_cast<unsigned>(created));
    return 1;
  }
  uint32_t server = 0;
  remoting::ServingProcessOf(sample.Get(), &server);
  std::printf("pid %u\n", server);
  std::fflush(stdout);
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  int32_t sum = 0;
  return sample->Add(1, 1, &sum) == S_OK && sum == 2 ? 0 : 2;
}

int ConnectOnly(const std::string& path) {
  int descriptor = -1;
  HRESULT result = remoting::ConnectLocalSocket(path, &descriptor);
  if (SUCCEEDED(result)) {
    uint32_t server = 0;
    result = remoting::GreetServer(descriptor, &server);
    ::close(descriptor);
  }
  if (result == E_ACCESSDENIED) return 13;
  return SUCCEEDED(result) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  remoting::RegisterRemoteInterface<ISample>(DispatchTableOf(std::type_identity<ISample>()));
  const std::string mode = argc > 1 ? argv[1] : "";
  int result = 0;
  if (mode == "--client" && argc > 2) {
    result = Client(std::atoi(argv[2]));
  } else if (mode == "--connect" && argc > 2) {
    result = ConnectOnly(argv[2]);
  } else {
    result = Serve();
  }
  CoUninitialize();
  return result;
}
