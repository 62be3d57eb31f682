// A storage held in memory: a flat set of named streams, as objects save themselves into.
#pragma once

#include "platform/storage/Storage.h"

namespace platform {

// A new empty storage with one reference for the caller; it keeps its streams for as long as it
// is referenced. STG_E_INVALIDPOINTER for a null result, E_OUTOFMEMORY when memory runs out.
//
// Streams are opened in direct mode and must be opened STGM_SHARE_EXCLUSIVE; one stream can be
// open only once at a time (STG_E_ACCESSDENIED otherwise). CreateStream with STGM_CREATE
// replaces an existing stream with an empty one; without it an existing name gives
// STG_E_FILEALREADYEXISTS. OpenStream of a missing name gives STG_E_FILENOTFOUND. Names are 1 to
// 31 UTF-16 units and compare exactly (STG_E_INVALIDNAME otherwise). Other flags than access,
// sharing and STGM_CREATE (STGM_CREATE only when creating) give STG_E_INVALIDFLAG; non-zero
// reserved arguments STG_E_INVALIDPARAMETER. DestroyElement and RenameElement refuse open
// streams. Sub-storages, copying, moving, enumeration, element times and state bits are not
// offered (E_NOTIMPL).
HRESULT CreateMemoryStorage(IStorage** storage);

}  // namespace platform
