// Paths spelled as the file system stores them, and the program's own directory.
#pragma once

#include <string>

// The path split on "/" and "\" and joined with "/", each existing component after the first
// taking the spelling its directory stores (found without regard to letter case). The first
// component of a relative path (a drive such as "C:", say), components that do not exist, "."
// and ".." keep the caller's spelling; empty components and a trailing separator are dropped.
// Never fails; relative paths stay relative.
std::string GetLongPathString(const std::string& path);

// The program's directory (platform::GetProgramDirectory: $ENGINE_PROGRAM_DIR, else the
// directory of the running program's file), in its stored spelling, ending in "/". Throws
// FileException when the variable is unset and the system does not tell the program's path.
std::string GetModuleDirectory();
