// The reference counting and inert IDispatch half that every fake COM object of the tests shares.
#pragma once

#include "platform/Com.h"

#include <cstdint>

// Derived is the final fake (it may keep its destructor private if it befriends this base);
// Interfaces are the dispatch interfaces it implements. The object starts with one reference,
// which its creator owns, and deletes itself as Derived when the last one is released.
template <class Derived, class... Interfaces>
class FakeDispatchObject : public Interfaces... {
public:
  uint32_t AddRef() override { return ++references_; }
  uint32_t Release() override {
    const uint32_t left = --references_;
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

  uint32_t References() const { return references_; }

protected:
  FakeDispatchObject() = default;
  ~FakeDispatchObject() = default;

private:
  uint32_t references_ = 1;
};
