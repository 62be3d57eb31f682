// File-system queries behind the engine's path helpers: stored spellings of names, full paths,
// the program's own file, and symbolic links, which stand for shell shortcut files.
#pragma once

#include <optional>
#include <string>

namespace platform {

// The name under which directory (empty: the current directory) stores name: name itself when it
// exists exactly so, otherwise the entry that equals it without regard to letter case (the first
// in byte order when several do). Nothing when there is none or the directory cannot be read.
std::optional<std::string> FindStoredName(const std::string& directory, const std::string& name);

// The absolute form of path against the current directory, split on "/" and "\" and joined with
// "/", with "." and ".." components resolved by their text (links are not followed). Nothing
// for an empty path or when the current directory is unknown.
std::optional<std::string> GetFullPathName(const std::string& path);

// The path of the running program's file. Nothing when the system does not tell it.
std::optional<std::string> GetExecutablePath();

enum class PathType { Missing, Link, Other };
// The path with its directory resolved to an absolute path without links, "." or ".." (realpath)
// and its last component kept as it is, joined by "/"; both "/" and "\" separate components.
// The current directory stands for a missing directory part. Two paths give equal results
// exactly when they name the same entry of the same directory. Nothing, with errno set, when the
// directory cannot be resolved or the last component is empty, "." or "..".
std::optional<std::string> CanonicalFilePath(const std::string& path);

// What path names, without following a final link. Missing also covers unreadable paths.
PathType QueryPathType(const std::string& path);

// The target text stored in the link at path. Nothing, with errno set, when path is no link or
// cannot be read.
std::optional<std::string> ReadLinkTarget(const std::string& path);

}  // namespace platform
