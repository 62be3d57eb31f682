// Exclusive, non-blocking byte-range locks that keep descriptors apart, as handle locks do.
//
// They are open-file-description locks: two descriptors opened separately conflict even inside
// one process, closing another descriptor of the same file does not drop them, and a forked
// child shares its parent's locks through the inherited descriptor. The descriptor must be open
// for writing.
#pragma once

#include <cstdint>

namespace platform {

// Locks [offset, offset + length) without waiting. False, with errno set, when any byte of the
// range is locked through another open file description, or the lock cannot be placed.
bool LockFileRange(int descriptor, uint64_t offset, uint64_t length);

// Releases this description's lock on the range; bytes it does not hold are left alone.
bool UnlockFileRange(int descriptor, uint64_t offset, uint64_t length);

}  // namespace platform
