// What a dispatch-table row needs so that its member can be called in another process: the
// member's virtual-table slot, the entry a proxy's table points at, and the call that a stub makes
// on the real object. All three are made from the member's own signature, so they cannot disagree
// with it.
#pragma once

#include "platform/Com.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

namespace platform::remoting {

// A proxy's table entry, stored without its signature; it is only ever called with the one it
// was made with.
using ProxyEntry = void (*)();
// Calls the member on target (the object's pointer for the member's interface) with the
// arguments that arguments[i] point at, each of the parameter's own type.
using StubCall = HRESULT (*)(IUnknown* target, void* const* arguments);

// Where the member sits in its interface's virtual table (0 is QueryInterface). Pointers to
// virtual members of the Itanium C++ ABI hold the slot's byte offset; the engine is built only
// with compilers that follow it.
#if !defined(__GXX_ABI_VERSION)
#error "proxies need the Itanium C++ ABI's layout of pointers to virtual members"
#endif
template <typename Member>
uint32_t VirtualSlotOf(Member member) {
  struct Representation {
    uintptr_t pointer;
    ptrdiff_t adjustment;
  };
  static_assert(sizeof(Member) == sizeof(Representation));
  Representation bits{};
  std::memcpy(&bits, &member, sizeof bits);
#if defined(__arm__) || defined(__aarch64__)
  // The ARM variant marks a virtual member in the adjustment and keeps the plain offset.
  const uintptr_t offset = bits.pointer;
#else
  const uintptr_t offset = bits.pointer - 1;
#endif
  return static_cast<uint32_t>(offset / sizeof(void*));
}

// Sends one call of a proxy's member to the process that holds the object; self is the proxy,
// arguments[i] points at the i-th parameter. Defined by the proxy machinery.
HRESULT CallThroughProxy(void* self, uint32_t slot, void* const* arguments);

template <auto Member, typename Signature = decltype(Member)>
struct RemoteThunks;

template <auto Member, typename Owner, typename... Parameters>
struct RemoteThunks<Member, HRESULT (Owner::*)(Parameters...)> {
  static uint32_t Slot() {
    static const uint32_t slot = VirtualSlotOf(Member);
    return slot;
  }

  // The same parameters as the member, with the proxy as the object: the virtual call lands here.
  static HRESULT Proxy(void* self, Parameters... arguments) {
    void* pointers[sizeof...(Parameters) + 1] = {static_cast<void*>(&arguments)..., nullptr};
    return CallThroughProxy(self, Slot(), pointers);
  }

  static ProxyEntry Entry() { return reinterpret_cast<ProxyEntry>(&Proxy); }

  static HRESULT Stub(IUnknown* target, void* const* arguments) {
    return Call(static_cast<Owner*>(target), arguments, std::index_sequence_for<Parameters...>());
  }

private:
  template <std::size_t... Index>
  static HRESULT Call(Owner* target, void* const* arguments, std::index_sequence<Index...>) {
    (void)arguments;
    return (target->*Member)(*static_cast<Parameters*>(arguments[Index])...);
  }
};

}  // namespace platform::remoting
