// The reference counting and inert IDispatch half that every fake COM object of the tests shares.
#pragma once

#include "platform/Com.h"

#include <atomic>
#include <cstdint>

// Derived is the final fake (it may keep its destructor private if it befriends this base);
// Interfaces are the dispatch interfaces it implements. The object starts with one reference,
// which its creator owns, and deletes itself as Derived when the last one is released. Worker
// threads of the engine add and release references beside the test's own thread, so the count
// is atomic.
template <class Derived, class... Interfaces>
class FakeDispatchObject : public Interfaces... {
public:
  uint32_t AddRef() override { return references_.fetch_add(1, std::memory_order_relaxed) + 1; }
  uint32_t Release() override {
    // The last release must see every write the other holders made before theirs.
    const uint32_t left = references_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) delete static_cast<Derived*>(this);
    return left;
  }

  // The tests never call through IDispatch.
  platform::HRESULT GetTypeInfoCount(uint32_t*) override { return platform::E_NOTIMPL; }
  platform::HRESULT GetTypeInfo(uint32_t, platform::LCID, platform::ITypeInfo**) override {
    return platform::E_NOTIMPL;
  }
  platform::HRESULT GetIDsOfNames(const platform::IID&, char16_t**, uint32_t, platform::LCID,
                                  platform::DISPID*) override {
    return platform::E_NOTIMPL;
  }
  platform::HRESULT Invoke(platform::DISPID, const platform::IID&, platform::LCID, uint16_t,
                           platform::DISPPARAMS*, platform::VARIANT*, platform::EXCEPINFO*,
                           uint32_t*) override {
    return platform::E_NOTIMPL;
  }

  uint32_t References() const { return references_.load(std::memory_order_acquire); }

protected:
  FakeDispatchObject() = default;
  ~FakeDispatchObject() = default;

private:
  std::atomic<uint32_t> references_{1};
};
