// The task allocator: memory that one side of an interface allocates and the other frees.
#pragma once

#include <cstddef>

namespace platform {

// Null when memory runs out. A request for 0 bytes gives a block that can be freed.
void* CoTaskMemAlloc(std::size_t bytes);
// Null is allowed.
void CoTaskMemFree(void* block);

}  // namespace platform
