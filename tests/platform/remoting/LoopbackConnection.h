// Two ends of one connection inside the test process: a client end and a server end over a
// socket pair. Their tables of objects are apart as if they were two processes, so a reference
// handed from the server end to the client end becomes a proxy that calls through the socket.
#pragma once

#include "platform/ComPtr.h"
#include "platform/remoting/Connection.h"

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>

class LoopbackConnection {
public:
  LoopbackConnection() {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
      throw std::runtime_error("socketpair failed");
    }
    const auto self = static_cast<uint32_t>(::getpid());
    client = platform::remoting::Connection::Start(ends[0],
                                                   platform::remoting::ConnectionRole::Client, self);
    server = platform::remoting::Connection::Start(
        ends[1], platform::remoting::ConnectionRole::Server, self,
        [ended = serverEnded](platform::remoting::Connection&) { ended->store(true); });
  }
  ~LoopbackConnection() {
    client->Close();
    server->Close();
  }
  LoopbackConnection(const LoopbackConnection&) = delete;
  LoopbackConnection& operator=(const LoopbackConnection&) = delete;

  // The client's proxy for object's iid, made as a reference in a reply makes it.
  template <class Interface>
  platform::ComPtr<Interface> ProxyFor(platform::IUnknown* object, const platform::IID& iid) {
    platform::remoting::WireWriter out;
    platform::remoting::ConnectionInterfaceWire sending(*server);
    if (platform::FAILED(sending.WriteInterface(out, object, iid))) return nullptr;
    platform::remoting::WireReader in(out.Data());
    platform::remoting::ConnectionInterfaceWire receiving(*client);
    platform::IUnknown* proxy = nullptr;
    if (!receiving.ReadInterface(in, iid, &proxy)) return nullptr;
    return platform::ComPtr<Interface>::Adopt(static_cast<Interface*>(proxy));
  }

  std::shared_ptr<platform::remoting::Connection> client;
  std::shared_ptr<platform::remoting::Connection> server;
  std::shared_ptr<std::atomic<bool>> serverEnded = std::make_shared<std::atomic<bool>>(false);
};

// Waits, at most a few seconds, until condition holds; what happens on other threads (a release
// handed to the pool, a connection ending) is seen this way without racing sleeps.
inline bool WaitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}
