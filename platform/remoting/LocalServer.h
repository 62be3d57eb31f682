// The serving side of local-server activation. A class registered with CLSCTX_LOCAL_SERVER is
// published: the process takes the class's serving lock in the runtime directory (one serving
// process per class and user), listens on the class's socket and greets every client that
// connects, after checking that it is the same user. Suspending or revoking the class withdraws
// it: the socket goes at once, so the next activation starts a new server while the connections
// already made go on.
#pragma once

#include "platform/Guid.h"
#include "platform/HResult.h"

#include <cstddef>
#include <functional>

namespace platform::remoting {

// CO_E_OBJISREG when another process serves the class; the failure of the runtime directory or
// the socket otherwise.
HRESULT PublishClass(const CLSID& classId);
void WithdrawClass(const CLSID& classId);

// What the process does when no client is connected any more (the last connection ended, or no
// client came within the activation time of a server started by an activation). Runs on a
// thread of the incoming-call pool, which is in the multithreaded apartment. The server installs
// it to end when it holds no objects either.
void SetLocalServerIdleHandler(std::function<void()> handler);

// Clients connected to this process's published classes.
std::size_t ServedConnectionCount();

// Ends every connection of the process, served or made as a client (a server that is leaving).
void CloseAllConnections();

}  // namespace platform::remoting
