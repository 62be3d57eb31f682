// Owns one counted reference to a COM interface and gives it back on every exit path.
#pragma once

#include "platform/Com.h"

#include <cstddef>
#include <utility>

namespace platform {

template <typename Interface>
class ComPtr {
public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}
  // Takes a reference of its own; the caller keeps its reference.
  explicit ComPtr(Interface* object) : object_(object) {
    if (object_ != nullptr) object_->AddRef();
  }
  ComPtr(const ComPtr& other) : ComPtr(other.object_) {}
  ComPtr(ComPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  ~ComPtr() { Reset(); }

  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }

  // Takes over a reference the caller already owns (an out parameter's result).
  static ComPtr Adopt(Interface* object) {
    ComPtr result;
    result.object_ = object;
    return result;
  }

  Interface* Get() const { return object_; }
  Interface* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

  void Reset() {
    if (Interface* object = std::exchange(object_, nullptr)) object->Release();
  }
  // Hands the reference to the caller.
  Interface* Detach() { return std::exchange(object_, nullptr); }
  // For an out parameter: drops the current reference and lets the callee store a new one.
  Interface** Receive() {
    Reset();
    return &object_;
  }

private:
  Interface* object_ = nullptr;
};

// QueryInterface into a typed holder. The interface named by iid must be Interface.
template <typename Interface>
HRESULT QueryInterfaceInto(IUnknown* from, const IID& iid, ComPtr<Interface>& into) {
  into.Reset();
  if (from == nullptr) return E_POINTER;
  void* raw = nullptr;
  const HRESULT result = from->QueryInterface(iid, &raw);
  if (SUCCEEDED(result)) into = ComPtr<Interface>::Adopt(static_cast<Interface*>(raw));
  return result;
}

}  // namespace platform
