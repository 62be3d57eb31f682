// Stored spellings of path components, found one directory at a time.
#include "core/files/LongPath.h"

#include "core/files/FileException.h"
#include "platform/FileSystem.h"
#include "platform/ProgramDirectory.h"

#include <cerrno>
#include <optional>
#include <vector>

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

std::vector<std::string> SplitComponents(const std::string& path) {
  std::vector<std::string> components;
  std::string current;
  for (const char c : path) {
    if (!IsSeparator(c)) {
      current += c;
    } else if (!current.empty()) {
      components.push_back(std::move(current));
      current.clear();
    }
  }
  if (!current.empty()) components.push_back(std::move(current));
  return components;
}

}  // namespace

std::string GetLongPathString(const std::string& path) {
  if (path.empty()) return {};
  const bool absolute = IsSeparator(path.front());
  const std::vector<std::string> components = SplitComponents(path);
  if (components.empty()) return "/";

  // The result keeps a relative path's first component as typed; the file system is asked
  // through the stored spelling, as a case-blind file system would find it.
  std::string result;
  std::string lookup;
  for (std::size_t i = 0; i < components.size(); ++i) {
    const std::string& component = components[i];
    const std::string directory = absolute && i == 0 ? std::string("/") : lookup;
    std::string stored = component;
    if (component != "." && component != "..") {
      if (std::optional<std::string> found = platform::FindStoredName(directory, component)) {
        stored = std::move(*found);
      }
    }
    const std::string separator = i == 0 && !absolute ? "" : "/";
    lookup += separator + stored;
    result += separator + (i == 0 && !absolute ? component : stored);
  }
  return result;
}

std::string GetModuleDirectory() {
  const std::optional<std::string> directory = platform::GetProgramDirectory();
  if (!directory) throw FileException(nullptr, errno);
  std::string stored = GetLongPathString(*directory);
  if (stored.empty() || stored.back() != '/') stored += '/';
  return stored;
}
