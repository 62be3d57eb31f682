// Joining a COM apartment the way the engine's threads and helpers do it.
#pragma once

#include "platform/Com.h"

#include <cstdint>

// CoInitializeEx with the flags (the reserved pointer is not passed on). The caller balances a
// successful result (S_OK or S_FALSE) with platform::CoUninitialize.
platform::HRESULT CoInitializeExCompat(void* reserved, uint32_t concurrencyFlags);
