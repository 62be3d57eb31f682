// A plain COM object whose references the tests can count: answers IUnknown only.
#pragma once

#include "platform/Com.h"

#include <cstdint>

class CountedObject final : public platform::IUnknown {
 public:
  // Starts with one reference, which the creator owns.
  CountedObject() = default;

  platform::HRESULT QueryInterface(const platform::IID& iid, void** object) override {
    if (object == nullptr) return platform::E_POINTER;
    *object = nullptr;
    if (iid != platform::IID_IUnknown) return platform::E_NOINTERFACE;
    *object = static_cast<platform::IUnknown*>(this);
    AddRef();
    return platform::S_OK;
  }
  uint32_t AddRef() override { return ++references_; }
  uint32_t Release() override {
    const uint32_t left = --references_;
    if (left == 0) delete this;
    return left;
  }
  uint32_t References() const { return references_; }

 private:
  ~CountedObject() = default;
  uint32_t references_ = 1;
};
