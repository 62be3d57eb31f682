// One connection between two processes. Either side may call the other: the client calls the
// server's objects, and the server calls back the client's objects that were passed to it.
//
// Each connection keeps two tables. Its exports are the objects of this process that the other
// side holds references to, by object id; ids are numbers of this connection only, so a peer can
// reach only what was handed to it on its own connection. Its imports are the proxies of this
// process for the other side's objects. When the connection ends, every export is released and
// every proxy fails its calls from then on.
//
// One thread of the pool of incoming-call threads (platform/remoting/CallExecutor.h) at a time
// reads the socket: a reply wakes the thread that waits for it; a call is carried out by the
// thread that read it, once it has handed the reading on to another thread of the pool. So calls
// from both directions run side by side, and a call does not wait for a thread to be woken.
#pragma once

#include "platform/Com.h"
#include "platform/ComPtr.h"
#include "platform/remoting/ValueWire.h"
#include "platform/remoting/WireFormat.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform::remoting {

class ProxyManager;

enum class ConnectionRole { Client, Server };

class Connection : public std::enable_shared_from_this<Connection> {
public:
  // Takes over a connected, greeted socket and starts its reader. ended runs once, on the reader
  // thread, after the connection has ended and released its exports.
  static std::shared_ptr<Connection> Start(int descriptor, ConnectionRole role,
                                           uint32_t peerProcessId,
                                           std::function<void(Connection&)> ended = {});
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  ConnectionRole Role() const { return role_; }
  uint32_t PeerProcessId() const { return peerProcessId_; }
  bool Ended() const { return ended_.load(); }

  // Sends a Call or Control frame (its call id is set here) and waits for the reply, which
  // *reply receives whole. RPC_E_DISCONNECTED when the connection had already ended,
  // RPC_S_CALL_FAILED when it ends before the reply comes.
  HRESULT Call(WireWriter& request, std::vector<uint8_t>* reply);
  // Sends a frame that gets no reply (a Reply or a Release); false when the connection is gone.
  bool Send(WireWriter& frame);
  // Ends the connection: the socket is shut down and the reader finishes the ending.
  void Close();

  // Exports. Export counts one more reference the peer holds on object, which answers iid with
  // pointer, and gives the object's id.
  HRESULT Export(IUnknown* pointer, const IID& iid, uint64_t* objectId);
  // The exported object's interface iid (asked of the object once, then kept). CO_E_OBJNOTCONNECTED
  // for an id the peer does not hold here.
  HRESULT FindExport(uint64_t objectId, const IID& iid, ComPtr<IUnknown>* pointer);
  // Gives back count of the peer's references; the last one releases the object (on a thread of
  // the pool, as releasing may take long).
  void ReleaseExport(uint64_t objectId, uint64_t count);
  std::size_t ExportCount();

  // Imports: a counted proxy for the peer's object id, answering iid, with one more reference of
  // the peer counted in it. Null when memory runs out or iid cannot be proxied.
  IUnknown* Import(uint64_t objectId, const IID& iid);
  // Called by a proxy manager whose last reference went: drops it from the imports.
  void ForgetImport(uint64_t objectId, ProxyManager* manager);
  std::size_t ImportCount();

  // Keeps a client connection open while an activation uses it (see CloseIfUnused).
  void Pin();
  void Unpin();
  // A client connection that holds no proxies and no exports and is not pinned is closed.
  void CloseIfUnused();

  // Class-object locks that the peer takes through LockServer, given back when it goes. An
  // unlock the peer holds no lock for answers false (and must not reach the class object).
  bool NoteServerLock(IUnknown* classObject, bool locked);

private:
  Connection(int descriptor, ConnectionRole role, uint32_t peerProcessId,
             std::function<void(Connection&)> ended);

  struct PendingCall {
    bool done = false;
    std::vector<uint8_t> reply;
  };
  struct ExportedObject {
    ComPtr<IUnknown> identity;
    uint64_t references = 0;
    std::vector<std::pair<IID, ComPtr<IUnknown>>> interfaces;
  };

  void ReadFrames();
  void End();
  void Dispatch(std::vector<uint8_t> frame);

  const int descriptor_;
  const ConnectionRole role_;
  const uint32_t peerProcessId_;
  std::function<void(Connection&)> ended_callback_;
  std::atomic<bool> ended_{false};

  std::mutex writeLock_;

  std::mutex lock_;
  std::condition_variable replied_;
  std::unordered_map<uint32_t, PendingCall*> pending_;
  uint32_t nextCallId_ = 1;
  std::unordered_map<uint64_t, ExportedObject> exports_;
  std::unordered_map<IUnknown*, uint64_t> exportIds_;
  uint64_t nextObjectId_ = 1;
  std::unordered_map<uint64_t, ProxyManager*> imports_;
  int pins_ = 0;
  std::vector<std::pair<ComPtr<IUnknown>, int32_t>> serverLocks_;
};

// Writes and reads interface references for one message on one connection. An interface of
// this process is exported (kind 1); a proxy of the peer's own object goes back as that object's
// id (kind 2), so the peer gets its own object again. Exports made for a message that is then
// not sent are given back with Abandon.
//   u8 kind (0 null, 1 the sender's object, 2 the receiver's object), u64 id, 16-byte iid
class ConnectionInterfaceWire final : public InterfaceWire {
public:
  explicit ConnectionInterfaceWire(Connection& connection) : connection_(connection) {}
  HRESULT WriteInterface(WireWriter& out, IUnknown* object, const IID& iid) override;
  bool ReadInterface(WireReader& in, const IID& iid, IUnknown** object) override;
  void Abandon();

private:
  Connection& connection_;
  std::vector<uint64_t> exported_;
};

// Ends every connection of the process that is still open.
void CloseEveryConnection();

// The interface id of the generic proxy manager: answered only by proxies, with the manager.
inline constexpr IID IID_IRemoteProxyManager = MakeGuid("5B0E7C41-2D9A-4F63-9E18-7A4C0B3D5E21");

// The proxy manager behind a pointer, when it is a proxy; null otherwise.
ProxyManager* ProxyManagerOf(IUnknown* object);

}  // namespace platform::remoting
