// The per-user directory where local servers listen: $ENGINE_RUNTIME_DIR when set (tests use a
// directory of their own), else "translation-engine" in $XDG_RUNTIME_DIR, else
// "translation-engine-<uid>" in the temporary directory. It is made with mode 0700 when missing
// and used only when it is a real directory (no link) of the effective user with no group or
// other access.
//
// In it, for each class served: "<CLSID>" the server's socket, "<CLSID>.serving" the file the
// serving process keeps locked, "<CLSID>.launch" the file a client keeps locked while it starts a
// server.
#pragma once

#include "platform/Guid.h"
#include "platform/HResult.h"

#include <string>

namespace platform::remoting {

inline constexpr const char* kRuntimeDirectoryVariable = "ENGINE_RUNTIME_DIR";

// The directory, made when missing. E_ACCESSDENIED when it is not the user's alone (or is a
// link), a failure HRESULT of the system error otherwise.
HRESULT RuntimeDirectory(std::string* path);

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in capitals.
std::string GuidText(const GUID& guid);

// The socket of the class's server in the runtime directory.
HRESULT ServerSocketPath(const CLSID& classId, std::string* path);

// An HRESULT for a system error number (0x80070000 | errno, E_ACCESSDENIED for EACCES and EPERM).
HRESULT HResultFromErrno(int error);

}  // namespace platform::remoting
