// How generic helpers find the interface id of an interface type: an overload of InterfaceIdOf
// declared beside the interface.
#pragma once

#include "platform/Guid.h"

#include <type_traits>

// Interface ids are reached through argument-dependent lookup of
//   const platform::IID& InterfaceIdOf(std::type_identity<Interface>);
// so a helper template compiles only for interfaces that declare one.
template <class Interface>
const platform::IID& InterfaceIdFor() {
  return InterfaceIdOf(std::type_identity<Interface>());
}
