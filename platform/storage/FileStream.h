// A stream over a file's whole content that never leaves the file half-written.
#pragma once

#include "platform/storage/Stream.h"

#include <string>

namespace platform {

// Opens path as a stream at position 0, with one reference for the caller. mode gives the access
// (STGM_READ, STGM_WRITE or STGM_READWRITE; sharing flags are accepted and not enforced) and
// STGM_CREATE, which starts from an empty stream whether or not the file exists; without it the
// file must exist and the stream starts with its bytes.
//
// The stream works on a copy in memory. A writable stream puts its bytes into the file on Commit
// and, when written since, on its final release: a new file beside it is written, committed to
// disk and renamed over the old one, so the file is always either the old one or the new one,
// whole. Commit answers STG_E_MEDIUMFULL for a full disk or a file too large, STG_E_ACCESSDENIED
// when the directory may not be written, STG_E_WRITEFAULT otherwise; a failing final release
// keeps the old file. A file created with STGM_CREATE appears only on commit or final release.
//
// Opening answers STG_E_FILENOTFOUND for a missing file, STG_E_PATHNOTFOUND for a missing
// directory, STG_E_ACCESSDENIED when the file may not be read, STG_E_READFAULT when it cannot be
// read whole, STG_E_MEDIUMFULL for a file of 4 GiB or more, STG_E_INVALIDFLAG for other flags,
// STG_E_INVALIDPOINTER for a null result.
HRESULT CreateFileStream(const std::string& path, uint32_t mode, IStream** stream);

}  // namespace platform
