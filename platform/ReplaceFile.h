// Replacing a file's whole content so that a crash or a failed write never leaves it half
// written.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace platform {

// Writes bytes to a new file in path's directory, gives it the permission bits of the file now at
// path (when there is one; a new file is owner-only), commits it to disk and renames it over path;
// then commits the directory. Until the rename the old file is untouched, and the rename swaps the
// whole file at once. A link at path is replaced, not followed. Returns 0, or -1 with errno set
// (also when the permission bits cannot be given); on failure the new file is removed and the
// file at path is as it was.
//
// The new file is named NAME.partial-PID-XXXXXX after the writing process. A process stopped in
// the middle leaves its copy behind; the next replace of the same file removes the copies of
// processes that no longer run.
int ReplaceFileContents(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace platform
