// Per-thread apartment bookkeeping. Threads share objects directly (calls from other processes
// come through proxies), so joining an apartment only records the thread's kind and nesting
// depth.
#include "platform/Com.h"

namespace platform {

namespace {

struct ThreadApartment {
  ComApartment kind = ComApartment::None;
  int32_t depth = 0;
};

thread_local ThreadApartment currentApartment;

constexpr uint32_t kKnownFlags =
    COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE | COINIT_SPEED_OVER_MEMORY;

}  // namespace

HRESULT CoInitializeEx(void* reserved, uint32_t flags) {
  if (reserved != nullptr || (flags & ~kKnownFlags) != 0) return E_INVALIDARG;
  const ComApartment wanted = (flags & COINIT_APARTMENTTHREADED) != 0
                                  ? ComApartment::SingleThreaded
                                  : ComApartment::MultiThreaded;
  ThreadApartment& state = currentApartment;
  if (state.depth == 0) {
    state.kind = wanted;
    state.depth = 1;
    return S_OK;
  }
  if (state.kind != wanted) return RPC_E_CHANGED_MODE;
  ++state.depth;
  return S_FALSE;
}

HRESULT CoInitialize(void* reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }

void CoUninitialize() {
  ThreadApartment& state = currentApartment;
  if (state.depth == 0) return;
  if (--state.depth == 0) state.kind = ComApartment::None;
}

ComApartment CurrentComApartment() { return currentApartment.kind; }

}  // namespace platform
