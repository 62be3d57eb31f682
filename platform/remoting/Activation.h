// The client side of local-server activation: reaching the server of a class in another process,
// starting it when none runs, and asking it for the class object or a new object.
//
// The class's program is the LocalServer32 entry of its CLSID key in the registry. A client first
// tries the class's socket; when nothing listens, it takes the class's launch lock (so that two
// clients starting at once start one server), tries again, and otherwise starts the program and
// waits for it. One connection per class is kept while it is in use and shared by every
// activation of the process.
#pragma once

#include "platform/Guid.h"
#include "platform/HResult.h"

#include <cstdint>

namespace platform::remoting {

// The class object (createInstance false) or a new object of the class (true), asked for iid.
// REGDB_E_CLASSNOTREG when the class has no LocalServer32 entry; CO_E_SERVER_EXEC_FAILURE when
// no server could be reached in the activation time; E_ACCESSDENIED when the server is another
// user's; the server's own failure otherwise. *object is null on every failure.
HRESULT ActivateLocalServer(const CLSID& classId, bool createInstance, const IID& iid,
                            void** object);

// The process that serves the object a proxy stands for; false for an object of this process.
bool ServingProcessOf(void* object, uint32_t* processId);

}  // namespace platform::remoting
