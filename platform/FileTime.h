// The last-write time of a file, as the engine's caches compare it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// The last modification time of the file at path (links followed) in nanoseconds since the Unix
// epoch. Nothing, with errno set, when the file's attributes cannot be read.
std::optional<int64_t> GetLastWriteTimeNanoseconds(const std::string& path);

}  // namespace platform
