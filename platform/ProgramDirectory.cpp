// The program's directory: the environment's choice first, then the executable's own folder.
#include "platform/ProgramDirectory.h"

#include "platform/FileSystem.h"

#include <cstdlib>

namespace platform {

std::optional<std::string> GetProgramDirectory() {
  const char* chosen = std::getenv(kProgramDirectoryVariable);
  std::string directory;
  // An empty variable counts as unset.
  if (chosen != nullptr && *chosen != '\0') {
    directory = chosen;
  } else {
    const std::optional<std::string> executable = GetExecutablePath();
    if (!executable) return std::nullopt;
    const std::size_t slash = executable->rfind('/');
    // "/usr/bin/tool" gives "/usr/bin"; "/tool" gives an empty string, which becomes "/" below.
    directory = slash == std::string::npos ? std::string(".") : executable->substr(0, slash);
  }
  // One character is always kept, so "/" survives while "/opt/app//" becomes "/opt/app".
  while (directory.size() > 1 && (directory.back() == '/' || directory.back() == '\\')) {
    directory.pop_back();
  }
  if (directory.empty()) directory = "/";
  return directory;
}

}  // namespace platform
