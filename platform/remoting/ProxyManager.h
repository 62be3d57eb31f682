// The stand-in of another process's object: one proxy manager per object and connection, with one
// interface proxy for each interface asked for. The manager is the proxy's identity (what
// IUnknown answers), holds the connection, and counts the references of every interface proxy; the
// references the other process counted for it are given back when the last local one goes.
//
// A generic interface proxy is a small record whose first field points at a virtual table made
// for its interface from the interface's dispatch table (RemoteInterfaces.h): each entry is the
// member's own proxy entry, so a call through the interface's C++ type lands in
// CallThroughProxy with the member's slot and arguments.
#pragma once

#include "platform/Com.h"
#include "platform/remoting/Connection.h"
#include "platform/remoting/RemoteInterfaces.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::remoting {

class ProxyManager final : public IUnknown {
public:
  ProxyManager(std::shared_ptr<Connection> connection, uint64_t objectId);
  ProxyManager(const ProxyManager&) = delete;
  ProxyManager& operator=(const ProxyManager&) = delete;

  HRESULT QueryInterface(const IID& iid, void** object) override;
  uint32_t AddRef() override;
  uint32_t Release() override;

  // An AddRef that fails once the count has reached 0 (the manager is on its way out).
  bool TryAddRef();
  // One more reference that the other process counted for this proxy.
  void AddRemoteReference() { remoteReferences_.fetch_add(1); }

  Connection& GetConnection() const { return *connection_; }
  uint64_t ObjectId() const { return objectId_; }

  // A counted pointer to the proxy of iid, made when missing. askPeer: whether the other process
  // must first be asked whether the object answers iid (not when the reference came as iid).
  HRESULT Interface(const IID& iid, bool askPeer, void** object);

private:
  ~ProxyManager();

  struct Part {
    IID iid;
    IUnknown* pointer = nullptr;
    const RemoteInterface* description = nullptr;
  };

  std::atomic<int32_t> references_{1};
  std::atomic<uint64_t> remoteReferences_{1};
  std::shared_ptr<Connection> connection_;
  const uint64_t objectId_;
  std::mutex lock_;
  std::vector<Part> parts_;
  // Interfaces the object refused, so that asking again stays in this process.
  std::vector<IID> refused_;
};

// The record a generic interface proxy is: its first field is the virtual-table pointer.
struct InterfaceProxy {
  const void* const* vtable;
  ProxyManager* manager;
  const RemoteInterface* description;
};

}  // namespace platform::remoting
