// Lets an object ask another object that claims to be of its own class for its process id and
// address, to tell whether the two are one.
#pragma once

#include "platform/Com.h"

#include <cstdint>
#include <type_traits>

inline constexpr platform::IID IID_IInternalObjectIdentification =
    platform::MakeGuid("D415E748-7AFF-474B-B1AE-6E385B40B1F3");

// Not a dual interface: it has no IDispatch side.
struct IInternalObjectIdentification : platform::IUnknown {
  // The process id and a 32-bit value standing for the object (never its address). What an
  // object answers here is not trusted to decide that it is one of this process's own.
  virtual platform::HRESULT GetInternalObjectID(int32_t* pid, int32_t* thisPtr) = 0;

protected:
  ~IInternalObjectIdentification() = default;
};

inline const platform::IID& InterfaceIdOf(std::type_identity<IInternalObjectIdentification>) {
  return IID_IInternalObjectIdentification;
}
