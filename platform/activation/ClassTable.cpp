// The class table is a list under one mutex. Class objects are called only outside it, so a
// class factory may itself register, revoke or activate.
#include "platform/activation/ClassTable.h"

#include "platform/ComPtr.h"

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
  std::lock_guard<std::mutex> hold(table.lock);
  for (const Registration& registration : table.registrations) {
    if (registration.classId == classId) return CO_E_OBJISREG;
  }
  try {
    Registration added{classId, ComPtr<IUnknown>(classObject), classContext, table.nextCookie++};
    table.registrations.push_back(std::move(added));
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  *cookie = table.registrations.back().cookie;
  return S_OK;
}

HRESULT CoRevokeClassObject(uint32_t cookie) {
  if (!InApartment()) return CO_E_NOTINITIALIZED;
  ComPtr<IUnknown> revoked;  // released after the table's lock is given back
  {
    ClassTable& table = Table();
    std::lock_guard<std::mutex> hold(table.lock);
    auto it = table.registrations.begin();
    while (it != table.registrations.end() && it->cookie != cookie) ++it;
    if (it == table.registrations.end()) return CO_E_OBJNOTREG;
    revoked = std::move(it->classObject);
    table.registrations.erase(it);
  }
  return S_OK;
}

HRESULT CoSuspendClassObjects() {
  if (!InApartment()) return CO_E_NOTINITIALIZED;
  ClassTable& table = Table();
  std::lock_guard<std::mutex> hold(table.lock);
  for (Registration& registration : table.registrations) registration.suspended = true;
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
  if (!classObject) return REGDB_E_CLASSNOTREG;
  return classObject->QueryInterface(iid, object);
}

HRESULT CoCreateInstance(const CLSID& classId, IUnknown* outer, uint32_t classContext,
                         const IID& iid, void** object) {
  if (object == nullptr) return E_INVALIDARG;
  *object = nullptr;
  void* raw = nullptr;
  const HRESULT found = CoGetClassObject(classId, classContext, nullptr, IID_IClassFactory, &raw);
  if (FAILED(found)) return found;
  const ComPtr<IClassFactory> factory = ComPtr<IClassFactory>::Adopt(static_cast<IClassFactory*>(raw));
  const HRESULT created = factory->CreateInstance(outer, iid, object);
  if (FAILED(created)) *object = nullptr;
  return created;
}

}  // namespace platform
