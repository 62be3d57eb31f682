// The connection's reader, its waiting callers and its tables of exported and imported objects.
#include "platform/remoting/Connection.h"

#include "platform/activation/ClassTable.h"
#include "platform/remoting/CallExecutor.h"
#include "platform/remoting/LocalSocket.h"
#include "platform/remoting/ProxyEntries.h"
#include "platform/remoting/ProxyManager.h"
#include "platform/remoting/RemoteInterfaces.h"

#include <sys/socket.h>
#include <unistd.h>

#include <new>

namespace platform::remoting {

namespace {

// Every connection that was started, for closing them all when the process leaves.
struct LiveConnections {
  std::mutex lock;
  // Weak, so that being listed here keeps no connection alive.
  std::vector<std::weak_ptr<Connection>> connections;
};

LiveConnections& Live() {
  static LiveConnections* live = new LiveConnections;
  return *live;
}

void Remember(const std::shared_ptr<Connection>& connection) {
  LiveConnections& live = Live();
  std::lock_guard<std::mutex> hold(live.lock);
  // Expired entries go at each start, so the list does not grow with every connection ever made.
  std::erase_if(live.connections, [](const std::weak_ptr<Connection>& known) { return known.expired(); });
  live.connections.push_back(connection);
}

}  // namespace

void CloseEveryConnection() {
  // Strong references are collected under the lock and the connections closed after it. Close()
  // only shuts the socket down; each connection's reader then notices and runs End().
  std::vector<std::shared_ptr<Connection>> open;
  {
    LiveConnections& live = Live();
    std::lock_guard<std::mutex> hold(live.lock);
    for (const std::weak_ptr<Connection>& known : live.connections) {
      if (std::shared_ptr<Connection> connection = known.lock()) open.push_back(connection);
    }
  }
  for (const std::shared_ptr<Connection>& connection : open) connection->Close();
}

std::shared_ptr<Connection> Connection::Start(int descriptor, ConnectionRole role,
                                              uint32_t peerProcessId,
                                              std::function<void(Connection&)> ended) {
  std::shared_ptr<Connection> connection(
      new Connection(descriptor, role, peerProcessId, std::move(ended)));
  try {
    Remember(connection);
  } catch (const std::exception&) {
    // End() also runs the ended callback, so that callback can run before Start returns null. The
    // descriptor is closed with the last reference.
    connection->End();
    return nullptr;
  }
  // The task holds a strong reference, so a connection lives at least as long as it has a reader.
  RunIncomingCall([connection] { connection->ReadFrames(); });
  return connection;
}

Connection::Connection(int descriptor, ConnectionRole role, uint32_t peerProcessId,
                       std::function<void(Connection&)> ended)
    : descriptor_(descriptor),
      role_(role),
      peerProcessId_(peerProcessId),
      ended_callback_(std::move(ended)) {}

// The descriptor is closed only here. Closing it earlier would let its number be reused while
// another thread still reads or writes through it.
Connection::~Connection() { ::close(descriptor_); }

// The request is registered, sent, and waited for until the reader delivers its reply or the
// connection ends. The pending entry points into this stack frame, so every path past the
// registration erases it before returning.
HRESULT Connection::Call(WireWriter& request, std::vector<uint8_t>* reply) {
  PendingCall pending;
  uint32_t callId = 0;
  {
    std::lock_guard<std::mutex> hold(lock_);
    // Checked under lock_, where End() sets the flag: a call is either refused here or registered
    // in time for End() to wake it.
    if (ended_.load()) return RPC_E_DISCONNECTED;
    callId = nextCallId_++;
    // 0 is skipped when the counter wraps.
    if (nextCallId_ == 0) nextCallId_ = 1;
    pending_.emplace(callId, &pending);
  }
  request.SetCallId(callId);
  if (!request.Finish()) {
    std::lock_guard<std::mutex> hold(lock_);
    pending_.erase(callId);
    return E_OUTOFMEMORY;  // a message past the frame limit cannot be sent
  }
  if (!Send(request)) {
    // Part of the frame may have gone out, after which the peer could not find the next frame's
    // start. Closing makes the reader run End(), which wakes the wait below.
    Close();
  }
  std::unique_lock<std::mutex> hold(lock_);
  replied_.wait(hold, [&] { return pending.done || ended_.load(); });
  pending_.erase(callId);
  // Tests done and not ended_, so a reply that came just before the end still counts. Unlike
  // RPC_E_DISCONNECTED above, this failure leaves open whether the peer carried out the call.
  if (!pending.done) return RPC_S_CALL_FAILED;
  *reply = std::move(pending.reply);
  return S_OK;
}

bool Connection::Send(WireWriter& frame) {
  if (frame.Size() < 4 || ended_.load()) return false;
  // Keeps frames of different threads from mixing. It is a lock apart from lock_, so a write that
  // blocks does not stop the reader from delivering replies.
  std::lock_guard<std::mutex> hold(writeLock_);
  return WriteAll(descriptor_, frame.Data().data(), frame.Size());
}

void Connection::Close() { ::shutdown(descriptor_, SHUT_RDWR); }

// One thread reads at a time. Replies and releases are handled in place; for a call, the reading
// is handed to another task first. Any unreadable or unexpected frame leaves the loop and ends the
// connection.
void Connection::ReadFrames() {
  std::vector<uint8_t> frame;
  while (ReadFrame(descriptor_, &frame)) {
    FrameHeader header;
    std::span<const uint8_t> body;
    if (!ReadFrameHeader(frame, &header, &body)) break;
    if (header.kind == FrameKind::Reply) {
      std::lock_guard<std::mutex> hold(lock_);
      const auto waiting = pending_.find(header.callId);
      if (waiting == pending_.end() || waiting->second->done) break;  // a reply nobody asked for
      waiting->second->reply = std::move(frame);
      waiting->second->done = true;
      replied_.notify_all();
      // The buffer was moved into the reply, so reading goes on with a fresh one.
      frame = std::vector<uint8_t>();
      continue;
    }
    if (header.kind == FrameKind::Release) {
      WireReader in(body);
      uint64_t count = 0;
      if (!in.U64(&count) || !in.AtEnd()) break;
      ReleaseExport(header.objectId, count);
      continue;
    }
    if (header.kind != FrameKind::Call && header.kind != FrameKind::Control) break;
    // Another thread of the pool reads on, and this one carries out the call it has just read:
    // the call does not wait for a thread to be woken, and the next frame is read meanwhile.
    RunIncomingCall([self = shared_from_this()] { self->ReadFrames(); });
    HandleIncomingCall(*this, frame);
    // Returns without End(): the connection goes on under the reader submitted above.
    return;
  }
  End();
}

// Runs its body once, whoever calls first. The tables are swapped out under lock_ and emptied
// after it, because releasing objects runs their own code, which may call back into this
// connection.
void Connection::End() {
  std::unordered_map<uint64_t, ExportedObject> exports;
  std::vector<std::pair<ComPtr<IUnknown>, int32_t>> locks;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (ended_.exchange(true)) return;
    exports.swap(exports_);
    exportIds_.clear();
    locks.swap(serverLocks_);
    replied_.notify_all();
  }
  ::shutdown(descriptor_, SHUT_RDWR);
  // What the peer held goes now: its locks on class objects, then its objects.
  for (auto& [classObject, count] : locks) {
    ComPtr<IClassFactory> factory;
    if (FAILED(QueryInterfaceInto(classObject.Get(), IID_IClassFactory, factory))) continue;
    // One unlock for each lock the peer still held, as if it had sent them itself.
    for (int32_t i = 0; i < count; ++i) factory->LockServer(0);
  }
  exports.clear();
  // Last, when the peer's locks and exports have been given back.
  if (ended_callback_) ended_callback_(*this);
}

HRESULT Connection::Export(IUnknown* pointer, const IID& iid, uint64_t* objectId) {
  ComPtr<IUnknown> identity;
  // An object answers IID_IUnknown with the same pointer each time, which makes that pointer its
  // key. One object sent as two interfaces gets one id, with references at 2 and two cached
  // pointers.
  if (FAILED(QueryInterfaceInto(pointer, IID_IUnknown, identity))) return E_NOINTERFACE;
  std::lock_guard<std::mutex> hold(lock_);
  if (ended_.load()) return RPC_E_DISCONNECTED;
  try {
    uint64_t id = 0;
    const auto known = exportIds_.find(identity.Get());
    if (known != exportIds_.end()) {
      id = known->second;
    } else {
      id = nextObjectId_++;
      ExportedObject added;
      added.identity = identity;
      exports_.emplace(id, std::move(added));
      exportIds_.emplace(identity.Get(), id);
    }
    ExportedObject& entry = exports_.at(id);
    // One reference for each time the object is sent; ReleaseExport takes them back.
    ++entry.references;
    bool cached = false;
    for (const auto& [knownIid, knownPointer] : entry.interfaces) cached = cached || knownIid == iid;
    if (!cached) entry.interfaces.emplace_back(iid, ComPtr<IUnknown>(pointer));
    *objectId = id;
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

// Looks in the cached interfaces first and asks the object only for one it has not been asked for
// yet.
HRESULT Connection::FindExport(uint64_t objectId, const IID& iid, ComPtr<IUnknown>* pointer) {
  ComPtr<IUnknown> identity;
  {
    std::lock_guard<std::mutex> hold(lock_);
    const auto found = exports_.find(objectId);
    if (found == exports_.end()) return CO_E_OBJNOTCONNECTED;
    for (const auto& [knownIid, knownPointer] : found->second.interfaces) {
      if (knownIid == iid) {
        *pointer = knownPointer;
        return S_OK;
      }
    }
    identity = found->second.identity;
  }
  // Asked outside the lock: the object's QueryInterface is its own code.
  void* raw = nullptr;
  const HRESULT asked = identity->QueryInterface(iid, &raw);
  if (FAILED(asked)) return asked;
  const ComPtr<IUnknown> answered = ComPtr<IUnknown>::Adopt(static_cast<IUnknown*>(raw));
  std::lock_guard<std::mutex> hold(lock_);
  // Looked up again, since the peer may have released the object while the lock was open. Two
  // threads may both get here for one iid; the pointer is then listed twice, and lookups take the
  // first.
  const auto found = exports_.find(objectId);
  if (found == exports_.end()) return CO_E_OBJNOTCONNECTED;
  try {
    found->second.interfaces.emplace_back(iid, answered);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  *pointer = answered;
  return S_OK;
}

void Connection::ReleaseExport(uint64_t objectId, uint64_t count) {
  // Filled under the lock and emptied on the pool thread. It is shared because a std::function
  // must be copyable.
  auto released = std::make_shared<ExportedObject>();
  {
    std::lock_guard<std::mutex> hold(lock_);
    const auto found = exports_.find(objectId);
    // An unknown id is ignored: End() may already have emptied the table.
    if (found == exports_.end()) return;
    // A peer cannot give back more than it holds.
    if (count < found->second.references) {
      // With 3 references, a count of 2 leaves 1; a count of 3 or more drops the entry.
      found->second.references -= count;
      return;
    }
    *released = std::move(found->second);
    // The key is read from released, as the table's entry has just been moved from.
    exportIds_.erase(released->identity.Get());
    exports_.erase(found);
  }
  // The object's last release may take long (a translation that stops), so it runs on a thread
  // of the pool rather than on the reader.
  RunIncomingCall([released, self = shared_from_this()] {
    released->interfaces.clear();
    released->identity.Reset();
    // On a client this may have been the last thing that kept the connection open.
    self->CloseIfUnused();
  });
}

std::size_t Connection::ExportCount() {
  std::lock_guard<std::mutex> hold(lock_);
  return exports_.size();
}

// Turns an id from the peer into a proxy for iid, with one manager per remote object. The caller
// owns the returned reference; null means the connection has ended or no proxy could be made.
IUnknown* Connection::Import(uint64_t objectId, const IID& iid) {
  ProxyManager* manager = nullptr;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (ended_.load()) return nullptr;
    const auto found = imports_.find(objectId);
    // TryAddRef fails for a manager that is already on its way out. A new one then takes its place
    // in the table.
    if (found != imports_.end() && found->second->TryAddRef()) {
      manager = found->second;
      // The peer counted a reference for this sending too, so the manager has to note it in order
      // to give all of them back.
      manager->AddRemoteReference();
    } else {
      manager = new (std::nothrow) ProxyManager(shared_from_this(), objectId);
      if (manager == nullptr) return nullptr;
      imports_[objectId] = manager;
    }
  }
  void* proxy = nullptr;
  const HRESULT made = manager->Interface(iid, /*askPeer=*/false, &proxy);
  // Drops the reference taken above; on success the proxy's own keeps the manager. It happens
  // after lock_ is released, as ForgetImport takes the same lock.
  manager->Release();
  return SUCCEEDED(made) ? static_cast<IUnknown*>(proxy) : nullptr;
}

void Connection::ForgetImport(uint64_t objectId, ProxyManager* manager) {
  std::lock_guard<std::mutex> hold(lock_);
  const auto found = imports_.find(objectId);
  // The pointer is compared because Import may already have put a new manager under this id; a
  // late call for the old one must not erase it.
  if (found != imports_.end() && found->second == manager) imports_.erase(found);
}

std::size_t Connection::ImportCount() {
  std::lock_guard<std::mutex> hold(lock_);
  return imports_.size();
}

// Keeps a client's connection open while no object holds it yet, as between connecting and reading
// the first answer. Each Pin needs one Unpin.
void Connection::Pin() {
  std::lock_guard<std::mutex> hold(lock_);
  ++pins_;
}

void Connection::Unpin() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    --pins_;
  }
  CloseIfUnused();
}

void Connection::CloseIfUnused() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    // Only a client closes an idle connection; the server's end stays until the client goes.
    // Objects held in either direction or a single pin are enough to keep it open.
    if (role_ != ConnectionRole::Client || !imports_.empty() || !exports_.empty() || pins_ > 0) {
      return;
    }
  }
  Close();
}

// Keeps the peer's lock count per class object and returns false for an unlock without a lock, or
// when memory runs out. The entry holds a reference, so the class object is still there when End()
// gives the locks back.
bool Connection::NoteServerLock(IUnknown* classObject, bool locked) {
  std::lock_guard<std::mutex> hold(lock_);
  for (auto& [object, count] : serverLocks_) {
    if (object.Get() != classObject) continue;
    if (!locked && count == 0) return false;
    count += locked ? 1 : -1;
    return true;
  }
  if (!locked) return false;
  try {
    serverLocks_.emplace_back(ComPtr<IUnknown>(classObject), 1);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// Writes a kind byte: 0 for null, 1 for an object of the sender, 2 for one of the receiver. Kinds
// 1 and 2 are followed by the object's id and the iid.
HRESULT ConnectionInterfaceWire::WriteInterface(WireWriter& out, IUnknown* object, const IID& iid) {
  if (object == nullptr) {
    out.U8(0);
    return S_OK;
  }
  // Only a proxy of this same connection goes back as kind 2. One that belongs to another
  // connection is exported like a local object, as its id means nothing to this peer.
  if (ProxyManager* manager = ProxyManagerOf(object);
      manager != nullptr && &manager->GetConnection() == &connection_) {
    // The peer's own object goes back to it as itself.
    out.U8(2);
    out.U64(manager->ObjectId());
    out.Guid(iid);
    return S_OK;
  }
  uint64_t objectId = 0;
  const HRESULT exported = connection_.Export(object, iid, &objectId);
  if (FAILED(exported)) return exported;
  try {
    exported_.push_back(objectId);
  } catch (const std::bad_alloc&) {
    // An export that is not listed could not be taken back by Abandon(), so it is undone at once.
    connection_.ReleaseExport(objectId, 1);
    return E_OUTOFMEMORY;
  }
  out.U8(1);
  out.U64(objectId);
  out.Guid(iid);
  return S_OK;
}

// Returns false only for damaged data or a reference that cannot be resolved. A null object with
// true is a valid answer.
bool ConnectionInterfaceWire::ReadInterface(WireReader& in, const IID& iid, IUnknown** object) {
  *object = nullptr;
  uint8_t kind = 0;
  uint64_t objectId = 0;
  IID sent;
  if (!in.U8(&kind)) return false;
  if (kind == 0) return true;
  if (kind > 2 || !in.U64(&objectId) || !in.Guid(&sent)) return in.Fail();
  if (kind == 2) {
    // One of this side's own objects; the peer may name only what it was given.
    ComPtr<IUnknown> pointer;
    // The id is looked up in this side's exports, so an invented one fails here. Detach passes the
    // found reference on to the caller.
    if (FAILED(connection_.FindExport(objectId, iid, &pointer))) return in.Fail();
    *object = pointer.Detach();
    return true;
  }
  // A reference of an interface this side cannot proxy still holds the object: as IUnknown.
  const IID& proxied = FindRemoteInterface(sent) != nullptr ? sent : IID_IUnknown;
  IUnknown* proxy = connection_.Import(objectId, proxied);
  if (proxy == nullptr) return in.Fail();
  if (proxied == iid) {
    *object = proxy;
    return true;
  }
  void* asked = nullptr;
  const HRESULT answered = proxy->QueryInterface(iid, &asked);
  // The query took its own reference if it succeeded, so the first one goes either way.
  proxy->Release();
  // An object that does not answer the parameter's interface arrives as null, as a failed query
  // would leave it.
  if (SUCCEEDED(answered)) *object = static_cast<IUnknown*>(asked);
  return true;
}

// Gives back one reference for each object written as kind 1, for a message whose receiver will
// not do so. An object written twice is listed twice and released twice. Clearing the list makes a
// second call do nothing.
void ConnectionInterfaceWire::Abandon() {
  for (const uint64_t objectId : exported_) connection_.ReleaseExport(objectId, 1);
  exported_.clear();
}

}  // namespace platform::remoting
