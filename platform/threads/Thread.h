// Threads that start suspended and are resumed, with exit codes, and the ids of the current
// thread and process.
#pragma once

#include "platform/threads/Handle.h"

#include <cstddef>
#include <cstdint>

namespace platform {

using ThreadStartRoutine = uint32_t (*)(void* parameter);

inline constexpr uint32_t CREATE_SUSPENDED = 0x4;
// The exit code of a thread whose function has not returned.
inline constexpr uint32_t STILL_ACTIVE = 259;

// Starts a thread that runs start(parameter); with CREATE_SUSPENDED it waits for ResumeThread
// before it runs anything. The stack size and security attributes are ignored (the default stack
// is used). Stores the new thread's id when threadId is not null; the thread can be sent
// messages from this moment. Null for a null function or when no thread can be made. The handle
// is signalled once the function has returned, and is closed with CloseHandle. An exception
// leaving the function ends the process.
HANDLE CreateThread(void* securityAttributes, std::size_t stackSize, ThreadStartRoutine start,
                    void* parameter, uint32_t creationFlags, uint32_t* threadId);

// Lowers the suspend count; the thread runs when it reaches 0. Answers the count before the call
// (0 for a running thread), or 0xFFFFFFFF for an invalid handle.
uint32_t ResumeThread(HANDLE thread);

// STILL_ACTIVE until the thread's function returns, then its result. False for an invalid handle,
// one that is no thread, or a null code.
bool GetExitCodeThread(HANDLE thread, uint32_t* exitCode);

// Every thread of the process has its own id, never 0 and never reused, whether the thread was
// made with CreateThread or otherwise.
uint32_t GetCurrentThreadId();
uint32_t GetCurrentProcessId();

}  // namespace platform
