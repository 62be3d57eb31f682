// A stream whose bytes live in memory, readable and writable, for as long as it is referenced.
#pragma once

#include "platform/storage/Stream.h"

namespace platform {

// A new empty stream at position 0, with one reference for the caller. Reads stop at the end of
// the bytes written; a write past the end fills the gap with zero bytes. Streams hold at most
// 4 GiB - 1 bytes (STG_E_MEDIUMFULL beyond). Locking regions and Clone are not offered.
// STG_E_INVALIDPOINTER for a null result, E_OUTOFMEMORY when memory runs out.
HRESULT CreateMemoryStream(IStream** stream);

}  // namespace platform
