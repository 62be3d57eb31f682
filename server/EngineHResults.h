// The engine's own HRESULT values.
#pragma once

#include "platform/HResult.h"

// Thrown or returned by an operation that has already reported its failure to the client, so
// that no caller reports it again; a COM method turns it into E_FAIL.
inline constexpr platform::HRESULT E_ERROR_ALREADY_REPORTED = platform::MakeHResult(0x80040265u);
