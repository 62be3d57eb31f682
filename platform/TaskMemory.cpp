// The task allocator is the C heap.
#include "platform/TaskMemory.h"

#include <cstdlib>

namespace platform {

void* CoTaskMemAlloc(std::size_t bytes) { return std::malloc(bytes == 0 ? 1 : bytes); }

void CoTaskMemFree(void* block) { std::free(block); }

}  // namespace platform
