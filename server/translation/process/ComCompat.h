// The two COM entry points that the server calls through shims: joining an apartment and
// suspending class objects. This platform always has both, so the shims call them directly.
#pragma once

#include "platform/HResult.h"

#include <cstdint>

platform::HRESULT CoInitializeExCompat(void* reserved, uint32_t flags);
platform::HRESULT CoSuspendClassObjectsCompat();
