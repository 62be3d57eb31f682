// Following shortcut files, which are symbolic links here, to the files they name.
#pragma once

#include "platform/HResult.h"

#include <cstddef>
#include <string>

// The longest full path the shortcut helpers handle, terminator included.
inline constexpr std::size_t kMaxShortcutPath = 260;

// A shortcut could not be followed: the failing step's result and the shortcut's path. Not a
// FileException.
class SymlinkException {
public:
  // Keeps at most kMaxShortcutPath - 1 characters of the path; null is the empty path.
  SymlinkException(platform::HRESULT result, const char* linkPath);

  platform::HRESULT Result() const { return result_; }
  const char* LinkPath() const { return linkPath_; }

private:
  platform::HRESULT result_;
  char linkPath_[kMaxShortcutPath];
};

// The full path that the shortcut at linkPath names (a relative target is taken from the
// shortcut's own directory). Throws SymlinkException when linkPath is no shortcut, cannot be
// read, or names a path of kMaxShortcutPath characters or more.
std::string ResolveShortcut(const char* linkPath);

// Puts the full path of path into out and follows shortcuts until out names something that is
// not one. False when the full path cannot be formed (empty, or kMaxShortcutPath characters or
// more), when a path on the way does not exist, and when the chain is longer than
// kMaxShortcutHops or comes back to a shortcut already followed.
bool ResolveShortcutChain(const char* path, std::string& out);

inline constexpr int kMaxShortcutHops = 32;
