// Stored spellings of path components, found one directory at a time.
#include "core/LongPath.h"

#include "core/FileException.h"
#include "platform/FileSystem.h"

#include <cerrno>
#include <optional>
#include <vector>

namespace {

// Rebuilds a path with each component spelled as its directory stores it, walking from the front
// because each lookup needs the prefix already resolved. Both slash kinds separate, and runs of
// them and a trailing one vanish.
bool IsSeparator(char c) { return c == '/' || c == '\\'; }

std::vector<std::string> SplitComponents(const std::string& path) {
  std::vector<std::string> components;
  std::string current;
  for (const char c : path) {
    if (!IsSeparator(c)) {
      current += c;
    } else if (!current.empty()) {
      components.push_back(std::move(current));
      // A moved-from string has unspecified content, so it is emptied before reuse.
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

  std::string result;
  for (std::size_t i = 0; i < components.size(); ++i) {
    const std::string& component = components[i];
    // A relative path's first component has no known parent to search and stays as given.
    if (i == 0 && !absolute) {
      result = component;
      continue;
    }
    std::string spelled = component;
    if (component != "." && component != "..") {
      // A component that isn't found keeps its given spelling, so the path still comes out
      // complete.
      const std::string directory = absolute && result.empty() ? std::string("/") : result;
      if (std::optional<std::string> stored = platform::FindStoredName(directory, component)) {
        spelled = std::move(*stored);
      }
    }
    result += "/" + spelled;
  }
  return result;
}

std::string GetModuleDirectory() {
  const std::optional<std::string> executable = platform::GetExecutablePath();
  if (!executable) throw FileException(nullptr, errno);
  const std::string stored = GetLongPathString(*executable);
  // Keeps the final slash: "/a/b" gives "/a/".
  return stored.substr(0, stored.rfind('/') + 1);
}
