// Events that threads wait on with WaitForSingleObject and WaitForMultipleObjects.
#pragma once

#include "platform/threads/Handle.h"

namespace platform {

// An unnamed event: a manual-reset one stays signalled until ResetEvent and releases every
// waiter; an auto-reset one releases a single waiter and resets itself. The security attributes
// are ignored. Named events are not supported: a name gives null, as does running out of memory.
// The handle is closed with CloseHandle.
HANDLE CreateEventA(void* securityAttributes, bool manualReset, bool initialState,
                    const char* name);

// False for an invalid handle or one that is no event.
bool SetEvent(HANDLE event);
bool ResetEvent(HANDLE event);

}  // namespace platform
