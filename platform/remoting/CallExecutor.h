// The threads that run calls arriving from other processes. Calls run at the same time, as in a
// multithreaded apartment: a call that waits (for a call back into its caller, for a lock) never
// holds up another, because a task that finds every thread busy gets a new one. A thread that
// takes the last idle thread's place starts a spare one first, so calls are not held up by the
// making of threads. Threads join the multithreaded apartment when they start and leave after a
// while without work.
#pragma once

#include <cstddef>
#include <functional>

namespace platform::remoting {

// Runs task on a thread of the process's pool. Tasks must not throw.
void RunIncomingCall(std::function<void()> task);

// Threads in the pool now (busy and idle), for tests.
std::size_t IncomingCallThreads();

}  // namespace platform::remoting
