// Replacing a file's whole content so that a crash or a failed write never leaves it half
// written.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace platform {

// Writes bytes to a new file in path's directory, commits it to disk, gives it the permission
// bits of the file now at path (when there is one) and renames it over path; then commits the
// directory. Until the rename the old file is untouched, and the rename swaps the whole file at
// once. A link at path is replaced, not followed. Returns 0, or -1 with errno set; on failure the
// new file is removed and the file at path is as it was.
int ReplaceFileContents(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace platform
