// Proxy managers and the IUnknown entries of their generic interface proxies.
#include "platform/remoting/ProxyManager.h"

#include "platform/remoting/ProxyEntries.h"

#include <new>

namespace platform::remoting {

// Stands in locally for one remote object. Interface looks for a proxy in parts_ or an earlier
// refusal in refused_, both guarded by lock_, and only then asks the peer and builds a proxy. The
// interface proxies carry no count of their own: their AddRef and Release land on the manager's,
// so the last Release ends them all together. Before that it withdraws the import and, while the
// connection lives, tells the peer how many references to drop.
ProxyManager::ProxyManager(std::shared_ptr<Connection> connection, uint64_t objectId)
    : connection_(std::move(connection)), objectId_(objectId) {}

ProxyManager::~ProxyManager() {
  // A generic part is really an InterfaceProxy record behind an IUnknown pointer, so it must be
  // cast back before delete; hand-written proxies know their own type and dispose of themselves
  // through destroyProxy.
  for (const Part& part : parts_) {
    if (part.description->destroyProxy != nullptr) {
      part.description->destroyProxy(part.pointer);
    } else {
      delete reinterpret_cast<InterfaceProxy*>(part.pointer);
    }
  }
}

HRESULT ProxyManager::QueryInterface(const IID& iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  // Both ids give the same IUnknown pointer whichever interface proxy was asked, which keeps
  // identity comparisons valid and lets ProxyManagerOf cast the result back.
  if (iid == IID_IUnknown || iid == IID_IRemoteProxyManager) {
    AddRef();
    *object = static_cast<IUnknown*>(this);
    return S_OK;
  }
  return Interface(iid, /*askPeer=*/true, object);
}

uint32_t ProxyManager::AddRef() { return static_cast<uint32_t>(references_.fetch_add(1) + 1); }

bool ProxyManager::TryAddRef() {
  // A plain increment could raise 0 to 1 while Release is already deleting the manager. A failed
  // exchange reloads count, so the check for 0 runs again on the fresh value.
  int32_t count = references_.load();
  do {
    if (count <= 0) return false;
  } while (!references_.compare_exchange_weak(count, count + 1));
  return true;
}

uint32_t ProxyManager::Release() {
  const int32_t left = references_.fetch_sub(1) - 1;
  if (left != 0) return static_cast<uint32_t>(left);
  // This copy keeps the connection alive after delete this destroys connection_, because
  // CloseIfUnused is still to be called on it.
  const std::shared_ptr<Connection> connection = connection_;
  connection->ForgetImport(objectId_, this);
  if (!connection->Ended()) {
    FrameHeader header;
    header.kind = FrameKind::Release;
    header.objectId = objectId_;
    WireWriter release(header);
    // The total starts at 1 and grows with AddRemoteReference, so after two further arrivals a
    // single frame gives back 3.
    release.U64(remoteReferences_.load());
    if (release.Finish()) connection->Send(release);
  }
  delete this;
  connection->CloseIfUnused();
  return 0;
}

HRESULT ProxyManager::Interface(const IID& iid, bool askPeer, void** object) {
  *object = nullptr;
  {
    // The lock is dropped before the peer is asked, so other threads are not held up by the round
    // trip; the price is the second search of parts_ further down.
    std::lock_guard<std::mutex> hold(lock_);
    for (const Part& part : parts_) {
      if (part.iid == iid) {
        AddRef();
        *object = part.pointer;
        return S_OK;
      }
    }
    for (const IID& refused : refused_) {
      if (refused == iid) return E_NOINTERFACE;
    }
  }
  // Looked up before asking the peer, so an interface with no description here costs no message.
  const RemoteInterface* description = FindRemoteInterface(iid);
  if (description == nullptr) return E_NOINTERFACE;
  if (askPeer) {
    FrameHeader header;
    header.kind = FrameKind::Control;
    header.objectId = objectId_;
    header.interfaceId = iid;
    header.member = static_cast<uint32_t>(ControlOperation::QueryInterface);
    WireWriter request(header);
    std::vector<uint8_t> reply;
    ProxyReply answer;
    HRESULT answered = SendProxyCall(*connection_, request, &reply, &answer);
    if (SUCCEEDED(answered)) {
      answered = FinishProxyReply(*connection_, answer) ? answer.result : RPC_E_INVALID_DATA;
    }
    if (FAILED(answered)) {
      // Only a definite refusal is remembered. A transport failure is returned but may pass, so
      // the next request asks again. Running out of memory here merely loses the shortcut.
      if (answered == E_NOINTERFACE) {
        std::lock_guard<std::mutex> hold(lock_);
        try {
          refused_.push_back(iid);
        } catch (const std::bad_alloc&) {
        }
      }
      return answered;
    }
  }
  IUnknown* made = nullptr;
  if (description->makeProxy != nullptr) {
    made = description->makeProxy(*this);
  } else {
    // The cast works because the record begins with a virtual-table pointer, just as an object
    // with virtual functions does.
    made = reinterpret_cast<IUnknown*>(
        new (std::nothrow) InterfaceProxy{description->VirtualTable(), this, description});
  }
  if (made == nullptr) return E_OUTOFMEMORY;
  std::lock_guard<std::mutex> hold(lock_);
  for (const Part& part : parts_) {
    if (part.iid == iid) {
      // Another thread made it meanwhile: that one is the proxy.
      if (description->destroyProxy != nullptr) {
        description->destroyProxy(made);
      } else {
        delete reinterpret_cast<InterfaceProxy*>(made);
      }
      AddRef();
      *object = part.pointer;
      return S_OK;
    }
  }
  try {
    parts_.push_back(Part{iid, made, description});
  } catch (const std::bad_alloc&) {
    if (description->destroyProxy != nullptr) {
      description->destroyProxy(made);
    } else {
      delete reinterpret_cast<InterfaceProxy*>(made);
    }
    return E_OUTOFMEMORY;
  }
  // Counted only once the part is stored, so the failure path above has no reference to undo.
  AddRef();
  *object = made;
  return S_OK;
}

// The result is not counted: it stays valid only while the caller keeps its reference to object.
// Null comes back for an object that does not answer IID_IRemoteProxyManager.
ProxyManager* ProxyManagerOf(IUnknown* object) {
  if (object == nullptr) return nullptr;
  void* raw = nullptr;
  if (FAILED(object->QueryInterface(IID_IRemoteProxyManager, &raw))) return nullptr;
  auto* manager = static_cast<ProxyManager*>(static_cast<IUnknown*>(raw));
  manager->Release();  // the caller holds object, and with it the manager
  return manager;
}

HRESULT ProxyQueryInterface(InterfaceProxy* self, const IID& iid, void** object) {
  return self->manager->QueryInterface(iid, object);
}

uint32_t ProxyAddRef(InterfaceProxy* self) { return self->manager->AddRef(); }

uint32_t ProxyRelease(InterfaceProxy* self) { return self->manager->Release(); }

HRESULT ProxyNotRemotable() { return E_NOTIMPL; }

}  // namespace platform::remoting
