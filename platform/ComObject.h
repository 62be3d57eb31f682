// The base of the engine's COM objects: one atomic reference count, an interface map walked in
// declared order, and a recursive lock per object.
#pragma once

#include "platform/AtomicCount.h"
#include "platform/Com.h"
#include "platform/ComPtr.h"
#include "platform/CriticalSection.h"

#include <span>
#include <utility>

namespace platform {

// One row of an object's interface map: an interface id and how to reach the interface from the
// object.
template <class Object>
struct InterfaceMapEntry {
  const IID* iid;
  IUnknown* (*reach)(Object& object);
};

// The row that answers iid with the object's Interface part. Name IID_IDispatch here together
// with the dual interface that should answer it.
template <class Object, class Interface>
constexpr InterfaceMapEntry<Object> MapInterface(const IID& iid) {
  return {&iid, [](Object& object) -> IUnknown* { return static_cast<Interface*>(&object); }};
}

// Derived lists the interfaces it implements as Bases and gives its map with
//   static std::span<const InterfaceMapEntry<Derived>> InterfaceMap();
// QueryInterface walks the map in order; IID_IUnknown always answers with the first row's
// interface, which is the object's identity. Objects are made with MakeComObject and free
// themselves when the last reference goes.
template <class Derived, class... Bases>
class ComObject : public Bases... {
public:
  HRESULT QueryInterface(const IID& iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    const std::span<const InterfaceMapEntry<Derived>> map = Derived::InterfaceMap();
    if (map.empty()) return E_NOINTERFACE;
    Derived& self = static_cast<Derived&>(*this);
    IUnknown* found = nullptr;
    if (iid == IID_IUnknown) {
      found = map.front().reach(self);
    } else {
      for (const InterfaceMapEntry<Derived>& entry : map) {
        if (*entry.iid == iid) {
          found = entry.reach(self);
          break;
        }
      }
    }
    if (found == nullptr) return E_NOINTERFACE;
    found->AddRef();
    *object = found;
    return S_OK;
  }

  uint32_t AddRef() override { return static_cast<uint32_t>(InterlockedIncrement(references_)); }

  uint32_t Release() override {
    const int32_t left = InterlockedDecrement(references_);
    if (left == 0) delete this;
    return static_cast<uint32_t>(left);
  }

  // The object's own lock, for state that several interface calls share.
  CriticalSection& ObjectLock() { return lock_; }

protected:
  ComObject() = default;
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;
  virtual ~ComObject() = default;

private:
  AtomicCount references_{0};
  CriticalSection lock_;
};

// Makes an object and hands back its first reference.
template <class Object, class... Arguments>
ComPtr<Object> MakeComObject(Arguments&&... arguments) {
  return ComPtr<Object>(new Object(std::forward<Arguments>(arguments)...));
}

}  // namespace platform
