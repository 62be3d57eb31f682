// The class object of a creatable server class: it makes new objects of the class and counts
// client locks on the server's module.
#pragma once

#include "platform/ComObject.h"
#include "platform/activation/ClassTable.h"
#include "server/ServerModule.h"

#include <array>
#include <new>
#include <span>

// Object is a ComObject made with no arguments; it takes its own count on the module (a
// ServerLockHolder member). The class object itself takes no count: it stays registered while
// the server serves, and a count of its own would keep the server from ever ending.
template <class Object>
class ClassFactory final
    : public platform::ComObject<ClassFactory<Object>, platform::IClassFactory> {
public:
  static std::span<const platform::InterfaceMapEntry<ClassFactory>> InterfaceMap() {
    static const std::array<platform::InterfaceMapEntry<ClassFactory>, 1> map = {
        platform::MapInterface<ClassFactory, platform::IClassFactory>(platform::IID_IClassFactory)};
    return map;
  }

  // Aggregation is not offered: a non-null outer gives CLASS_E_NOAGGREGATION. The new object is
  // destroyed again when it does not answer iid.
  platform::HRESULT CreateInstance(platform::IUnknown* outer, const platform::IID& iid,
                                   void** object) override {
    if (object == nullptr) return platform::E_POINTER;
    *object = nullptr;
    if (outer != nullptr) return platform::CLASS_E_NOAGGREGATION;
    try {
      const platform::ComPtr<Object> created = platform::MakeComObject<Object>();
      return created->QueryInterface(iid, object);
    } catch (const std::bad_alloc&) {
      return platform::E_OUTOFMEMORY;
    } catch (...) {
      return platform::E_FAIL;
    }
  }

  // An unlock without a lock taken here is refused (E_UNEXPECTED), so a client's stray unlock
  // cannot end the server under other clients' objects.
  platform::HRESULT LockServer(int32_t lock) override {
    if (lock != 0) {
      platform::InterlockedIncrement(clientLocks_);
      ServerModule::Instance().Lock();
      return platform::S_OK;
    }
    int32_t held = clientLocks_.load();
    do {
      if (held <= 0) return platform::E_UNEXPECTED;
    } while (!clientLocks_.compare_exchange_weak(held, held - 1));
    ServerModule::Instance().Unlock();
    return platform::S_OK;
  }

private:
  platform::AtomicCount clientLocks_{0};
};
