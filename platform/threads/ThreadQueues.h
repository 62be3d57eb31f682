// The message queues of live threads, by thread id. Private to the thread and message-queue
// implementations.
#pragma once

#include <cstdint>

namespace platform {

// A thread's queue exists from the moment its id is given out until the thread ends; messages
// can be posted to it before the thread first reads it.
void OpenThreadQueue(uint32_t threadId);
void CloseThreadQueue(uint32_t threadId);

}  // namespace platform
