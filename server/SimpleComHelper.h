// Holds one counted reference to an interface that an arbitrary COM object may or may not answer.
#pragma once

#include "server/InterfaceIdentity.h"

#include "platform/Com.h"
#include "platform/ComPtr.h"

template <class Interface>
class SimpleComHelper {
public:
  // Asks the object for Interface; a null object, or one that does not answer, leaves the helper
  // empty.
  explicit SimpleComHelper(platform::IUnknown* object) {
    if (object != nullptr) {
      platform::QueryInterfaceInto(object, InterfaceIdFor<Interface>(), interface_);
    }
  }
  // Copies share the interface, each with a reference of its own.
  SimpleComHelper(const SimpleComHelper&) = default;
  SimpleComHelper& operator=(const SimpleComHelper&) = default;
  ~SimpleComHelper() = default;

  Interface* Get() const { return interface_.Get(); }
  bool Empty() const { return !interface_; }

private:
  platform::ComPtr<Interface> interface_;
};
