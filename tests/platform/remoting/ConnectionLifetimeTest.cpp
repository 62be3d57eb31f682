// What a connection does with the objects and calls of its two sides: references kept and given
// back, a side that goes, damaged frames, object ids of other connections, and calls that run at
// the same time.
#include "platform/SampleDualInterfaces.h"
#include "platform/remoting/LoopbackConnection.h"

#include "platform/remoting/LocalSocket.h"
#include "platform/remoting/RemoteInterfaces.h"

#include <gtest/gtest.h>

#include <barrier>
#include <thread>
#include <type_traits>
#include <vector>

using namespace platform;
using platform::remoting::WireWriter;

namespace {

void RegisterSamples() {
  remoting::RegisterRemoteInterface<ISample>(DispatchTableOf(std::type_identity<ISample>()));
  remoting::RegisterRemoteInterface<IOtherSample>(
      DispatchTableOf(std::type_identity<IOtherSample>()));
}

// A sample whose Add waits until as many calls are inside it as it was told to expect.
class MeetingObject final : public ComObject<MeetingObject, DualInterfaceImpl<ISample>> {
public:
  explicit MeetingObject(std::ptrdiff_t callers) : meeting_(callers) {}
  static std::span<const InterfaceMapEntry<MeetingObject>> InterfaceMap() {
    static constexpr InterfaceMapEntry<MeetingObject> map[] = {
        MapInterface<MeetingObject, ISample>(IID_ISample),
        MapInterface<MeetingObject, ISample>(IID_IDispatch),
    };
    return map;
  }
  HRESULT get_Name(BSTR*) override { return E_NOTIMPL; }
  HRESULT put_Name(BSTR) override { return E_NOTIMPL; }
  HRESULT Add(int32_t a, uint32_t b, int32_t* sum) override {
    entered.fetch_add(1);
    meeting_.arrive_and_wait();
    *sum = a + static_cast<int32_t>(b);
    return S_OK;
  }
  HRESULT Describe(VARIANT, IDispatch*, BSTR*, float*) override { return E_NOTIMPL; }
  HRESULT Fail() override { return E_FAIL; }

  std::atomic<int> entered{0};

private:
  std::barrier<> meeting_;
};

}  // namespace

TEST(ConnectionLifetime, TheLastProxyReferenceReleasesTheObject) {
  RegisterSamples();
  LoopbackConnection pair;
  std::atomic<bool> alive{true};
  ComPtr<SampleObject> object = MakeComObject<SampleObject>();
  object->alive = &alive;
  ComPtr<ISample> first = pair.ProxyFor<ISample>(static_cast<ISample*>(object.Get()), IID_ISample);
  ComPtr<ISample> second = pair.ProxyFor<ISample>(static_cast<ISample*>(object.Get()), IID_ISample);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first.Get(), second.Get());  // one proxy per object
  object.Reset();
  EXPECT_EQ(pair.server->ExportCount(), 1u);

  first.Reset();
  EXPECT_TRUE(alive.load());
  second.Reset();
  EXPECT_TRUE(WaitUntil([&] { return !alive.load(); }));
  EXPECT_EQ(pair.server->ExportCount(), 0u);
}

TEST(ConnectionLifetime, ASideThatGoesReleasesWhatItHeldAndFailsCallsAtOnce) {
  RegisterSamples();
  std::atomic<bool> alive{true};
  ComPtr<ISample> proxy;
  {
    LoopbackConnection pair;
    ComPtr<SampleObject> object = MakeComObject<SampleObject>();
    object->alive = &alive;
    proxy = pair.ProxyFor<ISample>(static_cast<ISample*>(object.Get()), IID_ISample);
    ASSERT_TRUE(proxy);
    object.Reset();
    pair.client->Close();  // the client "dies"
    EXPECT_TRUE(WaitUntil([&] { return pair.serverEnded->load(); }));
    EXPECT_TRUE(WaitUntil([&] { return !alive.load(); }));
    EXPECT_TRUE(WaitUntil([&] { return pair.client->Ended(); }));
  }
  // The proxy outlives its connection: calls fail without waiting.
  int32_t sum = 0;
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(proxy->Add(1, 2, &sum), RPC_E_DISCONNECTED);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
  ScopedBstr name(u"left as it was");
  EXPECT_EQ(proxy->get_Name(name.Receive()), RPC_E_DISCONNECTED);
  EXPECT_EQ(name.Get(), nullptr);  // an out value the call did not bring back reads as empty
  proxy.Reset();
}

TEST(ConnectionLifetime, ACallUnderWayWhenThePeerGoesFails) {
  RegisterSamples();
  LoopbackConnection pair;
  // Two callers meet inside Add; only one comes, so the call waits until the connection ends.
  ComPtr<MeetingObject> object = MakeComObject<MeetingObject>(2);
  ComPtr<ISample> proxy = pair.ProxyFor<ISample>(static_cast<ISample*>(object.Get()), IID_ISample);
  ASSERT_TRUE(proxy);
  HRESULT result = S_OK;
  std::thread caller([&] {
    int32_t sum = 0;
    result = proxy->Add(1, 2, &sum);
  });
  // The call is inside the object; the server's side goes.
  ASSERT_TRUE(WaitUntil([&] { return object->entered.load() == 1; }));
  pair.server->Close();
  caller.join();
  EXPECT_EQ(result, RPC_S_CALL_FAILED);
  // Let the object's Add finish so its thread ends.
  int32_t sum = 0;
  object->Add(0, 0, &sum);
}

TEST(ConnectionLifetime, CallsRunAtTheSameTime) {
  RegisterSamples();
  LoopbackConnection pair;
  constexpr int kCallers = 6;
  ComPtr<MeetingObject> object = MakeComObject<MeetingObject>(kCallers);
  ComPtr<ISample> proxy = pair.ProxyFor<ISample>(static_cast<ISample*>(object.Get()), IID_ISample);
  ASSERT_TRUE(proxy);
  // Each call waits inside the object until all have arrived: served one at a time, none would
  // return.
  std::vector<std::thread> callers;
  std::atomic<int> done{0};
  for (int i = 0; i < kCallers; ++i) {
    callers.emplace_back([&, i] {
      int32_t sum = 0;
      if (proxy->Add(i, 1, &sum) == S_OK && sum == i + 1) done.fetch_add(1);
    });
  }
  for (std::thread& caller : callers) caller.join();
  EXPECT_EQ(done.load(), kCallers);
}

TEST(ConnectionLifetime, ADamagedFrameEndsOnlyItsConnection) {
  RegisterSamples();
  LoopbackConnection healthy;
  ComPtr<SampleObject> object = MakeComObject<SampleObject>();
  ComPtr<ISample> proxy =
      healthy.ProxyFor<ISample>(static_cast<ISample*>(object.Get()), IID_ISample);
  ASSERT_TRUE(proxy);

  // A whole header of an unknown kind.
  std::vector<uint8_t> unknownKind(40, 0);
  unknownKind[0] = 36;
  unknownKind[4] = 99;
  const std::vector<std::vector<uint8_t>> damaged = {
      {0xFF, 0xFF, 0xFF, 0x7F},  // a length past the limit
      {4, 0, 0, 0, 1, 2, 3, 4},  // shorter than a header
      unknownKind,
  };
  for (const std::vector<uint8_t>& bytes : damaged) {
    int ends[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    auto ended = std::make_shared<std::atomic<bool>>(false);
    auto server = remoting::Connection::Start(ends[1], remoting::ConnectionRole::Server, 0,
                                              [ended](remoting::Connection&) { ended->store(true); });
    ASSERT_TRUE(remoting::WriteAll(ends[0], bytes.data(), bytes.size()));
    // The other end stays open: the frame alone ends the connection.
    EXPECT_TRUE(WaitUntil([&] { return ended->load(); }));
    ::close(ends[0]);
  }
  int32_t sum = 0;
  EXPECT_EQ(proxy->Add(2, 2, &sum), S_OK);
  EXPECT_EQ(sum, 4);
}

TEST(ConnectionLifetime, AnObjectIdOfAnotherConnectionReachesNothing) {
  RegisterSamples();
  LoopbackConnection first;
  LoopbackConnection second;
  ComPtr<SampleObject> object = MakeComObject<SampleObject>();
  ComPtr<ISample> proxy = first.ProxyFor<ISample>(static_cast<ISample*>(object.Get()), IID_ISample);
  ASSERT_TRUE(proxy);
  // The same call, addressed by the first connection's id, sent on the second connection.
  remoting::FrameHeader header;
  header.kind = remoting::FrameKind::Call;
  header.objectId = 1;
  header.interfaceId = IID_ISample;
  header.member = 9;  // Add
  WireWriter request(header);
  request.I32(1);
  request.U32(2);
  request.U8(1);
  std::vector<uint8_t> reply;
  ASSERT_EQ(second.client->Call(request, &reply), S_OK);
  remoting::FrameHeader answer;
  std::span<const uint8_t> body;
  ASSERT_TRUE(remoting::ReadFrameHeader(reply, &answer, &body));
  remoting::WireReader in(body);
  int32_t result = 0;
  ASSERT_TRUE(in.I32(&result));
  EXPECT_EQ(result, CO_E_OBJNOTCONNECTED);
}
