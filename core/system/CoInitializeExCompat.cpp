// The COM initialisation entry the engine calls; this platform always has CoInitializeEx.
#include "core/system/CoInitializeExCompat.h"

platform::HRESULT CoInitializeExCompat(void* /*reserved*/, uint32_t concurrencyFlags) {
  return platform::CoInitializeEx(nullptr, concurrencyFlags);
}
