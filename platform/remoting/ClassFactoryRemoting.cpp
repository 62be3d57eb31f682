// IClassFactory across processes, written by hand: CreateInstance takes an interface id by
// reference and hands back an object of that interface, which no dispatch table can describe.
//
//   slot 3 CreateInstance  iid -> an interface reference of iid
//   slot 4 LockServer      i32 lock
//
// A client's locks are counted on its connection: an unlock it holds no lock for is refused, and
// the locks it still holds when it goes are given back for it.
#include "platform/activation/ClassTable.h"
#include "platform/remoting/ProxyEntries.h"

#include <new>

namespace platform::remoting {

namespace {

// The client's side. It has no count or identity of its own: the three IUnknown methods go to the
// manager, which all proxies of one remote object share, so the proxy goes through DestroyProxy
// and not through its own Release.
class ClassFactoryProxy final : public IClassFactory {
public:
  explicit ClassFactoryProxy(ProxyManager& manager) : manager_(manager) {}
  ~ClassFactoryProxy() = default;

  HRESULT QueryInterface(const IID& iid, void** object) override {
    return manager_.QueryInterface(iid, object);
  }
  uint32_t AddRef() override { return manager_.AddRef(); }
  uint32_t Release() override { return manager_.Release(); }

  HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    // Refused before anything is sent, as the request has no place for an outer object.
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    WireWriter request(Header(3));
    request.Guid(iid);
    std::vector<uint8_t> reply;
    ProxyReply answer;
    const HRESULT sent = SendProxyCall(manager_.GetConnection(), request, &reply, &answer);
    if (FAILED(sent)) return sent;
    IUnknown* created = nullptr;
    if (answer.outsFollow) {
      ConnectionInterfaceWire interfaces(manager_.GetConnection());
      // The bad reference is marked on the reader, and the verdict is left to FinishProxyReply.
      if (!interfaces.ReadInterface(answer.outs, iid, &created)) answer.outs.Fail();
    }
    if (!FinishProxyReply(manager_.GetConnection(), answer)) {
      // A reference may have been read before the reply proved bad or its result a failure. It is
      // released on both paths, and *object stays null.
      if (created != nullptr) created->Release();
      return RPC_E_INVALID_DATA;
    }
    if (FAILED(answer.result)) {
      if (created != nullptr) created->Release();
      return answer.result;
    }
    if (created == nullptr) return E_NOINTERFACE;
    *object = created;
    // The server's own code rather than S_OK, so that other success codes reach the caller.
    return answer.result;
  }

  HRESULT LockServer(int32_t lock) override {
    WireWriter request(Header(4));
    request.I32(lock);
    std::vector<uint8_t> reply;
    ProxyReply answer;
    const HRESULT sent = SendProxyCall(manager_.GetConnection(), request, &reply, &answer);
    if (FAILED(sent)) return sent;
    if (!FinishProxyReply(manager_.GetConnection(), answer)) return RPC_E_INVALID_DATA;
    return answer.result;
  }

private:
  // Slots count the methods of the interface from 0. IUnknown takes 0 to 2, so CreateInstance is 3
  // and LockServer 4, the numbers Stub tests for.
  FrameHeader Header(uint32_t slot) const {
    FrameHeader header;
    header.kind = FrameKind::Call;
    header.objectId = manager_.ObjectId();
    header.interfaceId = IID_IClassFactory;
    header.member = slot;
    return header;
  }

  ProxyManager& manager_;
};

IUnknown* MakeProxy(ProxyManager& manager) {
  // Null when memory runs out.
  return static_cast<IClassFactory*>(new (std::nothrow) ClassFactoryProxy(manager));
}

void DestroyProxy(IUnknown* proxy) {
  // Undoes MakeProxy's conversions step by step, so that delete gets the concrete type.
  delete static_cast<ClassFactoryProxy*>(static_cast<IClassFactory*>(proxy));
}

// The server's side. *damaged is set only for a request that cannot be read or names an unknown
// slot; a failure of the factory itself is just the returned result.
HRESULT Stub(Connection& connection, IUnknown* target, uint32_t member, WireReader& in,
             WireWriter& out, InterfaceWire& interfaces, bool* damaged) {
  auto* factory = static_cast<IClassFactory*>(target);
  if (member == 3) {
    IID iid;
    if (!in.Guid(&iid)) {
      *damaged = true;
      return E_INVALIDARG;
    }
    void* raw = nullptr;
    const HRESULT created = factory->CreateInstance(nullptr, iid, &raw);
    if (FAILED(created)) return created;
    // Holds CreateInstance's reference until return. WriteInterface has the connection take its
    // own, so the object outlives this call.
    const ComPtr<IUnknown> object = ComPtr<IUnknown>::Adopt(static_cast<IUnknown*>(raw));
    const HRESULT written = interfaces.WriteInterface(out, object.Get(), iid);
    // If the reference could not be written, the caller must not be told that the creation
    // succeeded.
    return FAILED(written) ? written : created;
  }
  if (member == 4) {
    int32_t lock = 0;
    if (!in.I32(&lock)) {
      *damaged = true;
      return E_INVALIDARG;
    }
    if (lock == 0) {
      // The record is checked before the factory is touched, so a client cannot undo another's
      // lock. After one lock, a first unlock takes the count from 1 to 0, and a second gets
      // E_UNEXPECTED.
      if (!connection.NoteServerLock(target, false)) return E_UNEXPECTED;
      return factory->LockServer(0);
    }
    // Any nonzero value locks. The lock is undone if it cannot be recorded, because the
    // connection's end gives back only recorded locks.
    const HRESULT locked = factory->LockServer(1);
    if (SUCCEEDED(locked) && !connection.NoteServerLock(target, true)) {
      factory->LockServer(0);
      return E_OUTOFMEMORY;
    }
    return locked;
  }
  *damaged = true;
  return E_INVALIDARG;
}

}  // namespace

RemoteInterface ClassFactoryRemoteInterface() {
  RemoteInterface description;
  description.iid = IID_IClassFactory;
  description.name = "IClassFactory";
  description.makeProxy = &MakeProxy;
  description.destroyProxy = &DestroyProxy;
  description.stub = &Stub;
  return description;
}

}  // namespace platform::remoting
