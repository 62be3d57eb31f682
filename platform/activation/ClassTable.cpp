// The class table is a list under one mutex. Class objects are called only outside it, so a
// class factory may itself register, revoke or activate.
#include "platform/activation/ClassTable.h"

#include "platform/ComPtr.h"
#include "platform/remoting/Activation.h"
#include "platform/remoting/LocalServer.h"
#include "platform/remoting/ProxyEntries.h"

#include <mutex>
#include <new>
#include <vector>

namespace platform {

namespace {

struct Registration {
  CLSID classId;
  ComPtr<IUnknown> classObject;
  uint32_t classContext = 0;
  uint32_t cookie = 0;
  bool suspended = false;
};

struct ClassTable {
  std::mutex lock;
  std::vector<Registration> registrations;
  uint32_t nextCookie = 1;
};

// Never destroyed: a class object revoked late in the process's exit still finds the table.
ClassTable& Table() {
  static ClassTable* table = new ClassTable;
  return *table;
}

bool InApartment() { return CurrentComApartment() != ComApartment::None; }

// Whether a class object of this process answers the class in one of the contexts.
bool RegisteredHere(const CLSID& classId, uint32_t classContext) {
  ClassTable& table = Table();
  std::lock_guard<std::mutex> hold(table.lock);
  for (const Registration& registration : table.registrations) {
    if (registration.classId == classId && (registration.classContext & classContext) != 0) {
      return true;
    }
  }
  return false;
}

}  // namespace

HRESULT CoRegisterClassObject(const CLSID& classId, IUnknown* classObject, uint32_t classContext,
                              uint32_t flags, uint32_t* cookie) {
  if (cookie != nullptr) *cookie = 0;
  if (!InApartment()) return CO_E_NOTINITIALIZED;
  if (classObject == nullptr || cookie == nullptr || (classContext & CLSCTX_ALL) == 0 ||
      flags != REGCLS_MULTIPLEUSE) {
    return E_INVALIDARG;
  }
  ClassTable& table = Table();
  uint32_t added = 0;
  {
    std::lock_guard<std::mutex> hold(table.lock);
    for (const Registration& registration : table.registrations) {
      if (registration.classId == classId) return CO_E_OBJISREG;
    }
    try {
      Registration registration{classId, ComPtr<IUnknown>(classObject), classContext,
                                table.nextCookie++};
      table.registrations.push_back(std::move(registration));
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
    added = table.registrations.back().cookie;
  }
  if ((classContext & CLSCTX_LOCAL_SERVER) != 0) {
    // Other processes reach the class through its socket; a class that cannot be published
    // (another process serves it) is not registered at all.
    const HRESULT published = remoting::PublishClass(classId);
    if (FAILED(published)) {
      ComPtr<IUnknown> revoked;
      std::lock_guard<std::mutex> hold(table.lock);
      for (auto it = table.registrations.begin(); it != table.registrations.end(); ++it) {
        if (it->cookie == added) {
          revoked = std::move(it->classObject);
          table.registrations.erase(it);
          break;
        }
      }
      return published;
    }
  }
  *cookie = added;
  return S_OK;
}

HRESULT CoRevokeClassObject(uint32_t cookie) {
  if (!InApartment()) return CO_E_NOTINITIALIZED;
  ComPtr<IUnknown> revoked;  // released after the table's lock is given back
  CLSID classId;
  bool published = false;
  {
    ClassTable& table = Table();
    std::lock_guard<std::mutex> hold(table.lock);
    auto it = table.registrations.begin();
    while (it != table.registrations.end() && it->cookie != cookie) ++it;
    if (it == table.registrations.end()) return CO_E_OBJNOTREG;
    revoked = std::move(it->classObject);
    classId = it->classId;
    published = (it->classContext & CLSCTX_LOCAL_SERVER) != 0 && !it->suspended;
    table.registrations.erase(it);
  }
  if (published) remoting::WithdrawClass(classId);
  return S_OK;
}

HRESULT CoSuspendClassObjects() {
  if (!InApartment()) return CO_E_NOTINITIALIZED;
  std::vector<CLSID> withdrawn;
  {
    ClassTable& table = Table();
    std::lock_guard<std::mutex> hold(table.lock);
    for (Registration& registration : table.registrations) {
      if (!registration.suspended && (registration.classContext & CLSCTX_LOCAL_SERVER) != 0) {
        withdrawn.push_back(registration.classId);
      }
      registration.suspended = true;
    }
  }
  // The sockets go at once, so that the next activation starts a new server.
  for (const CLSID& classId : withdrawn) remoting::WithdrawClass(classId);
  return S_OK;
}

HRESULT CoGetClassObject(const CLSID& classId, uint32_t classContext, void* /*serverInfo*/,
                         const IID& iid, void** object) {
  if (object == nullptr) return E_INVALIDARG;
  *object = nullptr;
  if (!InApartment()) return CO_E_NOTINITIALIZED;
  ComPtr<IUnknown> classObject;
  {
    ClassTable& table = Table();
    std::lock_guard<std::mutex> hold(table.lock);
    for (const Registration& registration : table.registrations) {
      if (registration.classId != classId || (registration.classContext & classContext) == 0) {
        continue;
      }
      if (registration.suspended) return CO_E_SERVER_STOPPING;
      classObject = registration.classObject;
      break;
    }
  }
  if (!classObject) {
    // No class object of this process: a local server in another process, when asked for.
    if ((classContext & CLSCTX_LOCAL_SERVER) != 0) {
      return remoting::ActivateLocalServer(classId, /*createInstance=*/false, iid, object);
    }
    return REGDB_E_CLASSNOTREG;
  }
  return classObject->QueryInterface(iid, object);
}

namespace remoting {

HRESULT GetServedClassObject(const CLSID& classId, IUnknown** classObject) {
  *classObject = nullptr;
  ClassTable& table = Table();
  std::lock_guard<std::mutex> hold(table.lock);
  for (const Registration& registration : table.registrations) {
    if (registration.classId != classId ||
        (registration.classContext & CLSCTX_LOCAL_SERVER) == 0) {
      continue;
    }
    if (registration.suspended) return CO_E_SERVER_STOPPING;
    *classObject = ComPtr<IUnknown>(registration.classObject).Detach();
    return S_OK;
  }
  return REGDB_E_CLASSNOTREG;
}

bool ClassStillServes(const CLSID& classId) {
  ClassTable& table = Table();
  std::lock_guard<std::mutex> hold(table.lock);
  for (const Registration& registration : table.registrations) {
    if (registration.classId == classId && !registration.suspended &&
        (registration.classContext & CLSCTX_LOCAL_SERVER) != 0) {
      return true;
    }
  }
  return false;
}

}  // namespace remoting

HRESULT CoCreateInstance(const CLSID& classId, IUnknown* outer, uint32_t classContext,
                         const IID& iid, void** object) {
  if (object == nullptr) return E_INVALIDARG;
  *object = nullptr;
  if (!InApartment()) return CO_E_NOTINITIALIZED;
  if ((classContext & CLSCTX_LOCAL_SERVER) != 0 && !RegisteredHere(classId, classContext)) {
    // One request to the server, which makes the object only while it still serves the class.
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    return remoting::ActivateLocalServer(classId, /*createInstance=*/true, iid, object);
  }
  void* raw = nullptr;
  const HRESULT found = CoGetClassObject(classId, classContext, nullptr, IID_IClassFactory, &raw);
  if (FAILED(found)) return found;
  const ComPtr<IClassFactory> factory = ComPtr<IClassFactory>::Adopt(static_cast<IClassFactory*>(raw));
  const HRESULT created = factory->CreateInstance(outer, iid, object);
  if (FAILED(created)) *object = nullptr;
  return created;
}

}  // namespace platform
