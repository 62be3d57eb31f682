// The directory that holds the program's files (its dictionary and data), which tests move
// with an environment variable.
#pragma once

#include <optional>
#include <string>

namespace platform {

// The environment variable naming the program's directory. Without it (or when it is empty) the
// directory of the running program's file is used.
inline constexpr const char* kProgramDirectoryVariable = "ENGINE_PROGRAM_DIR";

// $ENGINE_PROGRAM_DIR as it is written, else the directory part of the program's file; without
// a trailing separator unless the directory is the root. Nothing, with errno set, when the
// variable is unset and the system does not tell the program's path.
std::optional<std::string> GetProgramDirectory();

}  // namespace platform
