// File-system queries over POSIX calls.
#include "platform/FileSystem.h"

#include "platform/CodePage.h"
#include "platform/UnicodeChar.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// Uses lstat, so a link whose target is gone still counts as existing. Every failure counts as
// absence.
bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// One unit in gives one unit out, so names of different UTF-16 length never match. The result
// serves comparison only; callers return the stored spelling.
std::u16string FoldCase(const std::string& name) {
  std::u16string folded = Utf8ToUtf16(name);
  for (char16_t& unit : folded) unit = ToUpperWide(unit);
  return folded;
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

std::optional<std::string> FindStoredName(const std::string& directory, const std::string& name) {
  if (name.empty()) return std::nullopt;
  const std::string scanned = directory.empty() ? std::string(".") : directory;
  // An exact match wins over any variant that sorts earlier, and it needs no scan.
  if (Exists(scanned + "/" + name)) return name;
  DIR* listing = ::opendir(scanned.c_str());
  if (listing == nullptr) return std::nullopt;
  const std::u16string wanted = FoldCase(name);
  std::optional<std::string> found;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string candidate = entry->d_name;
    if (FoldCase(candidate) != wanted) continue;
    // readdir promises no order, so the smallest name is kept to make the answer repeatable. With
    // "Data.txt" and "DATA.TXT" stored, "data.txt" finds "DATA.TXT".
    if (!found || candidate < *found) found = candidate;
  }
  ::closedir(listing);
  return found;
}

std::optional<std::string> GetFullPathName(const std::string& path) {
  if (path.empty()) return std::nullopt;
  std::vector<std::string> parts;
  auto addComponents = [&parts](const std::string& text) {
    std::size_t start = 0;
    // The bound includes text.size(), where a trailing separator yields one last empty part, which
    // is then dropped.
    while (start <= text.size()) {
      std::size_t end = start;
      while (end < text.size() && !IsSeparator(text[end])) ++end;
      const std::string part = text.substr(start, end - start);
      if (part == "..") {
        // At the root ".." has nothing to remove: "/../a" becomes "/a".
        if (!parts.empty()) parts.pop_back();
      } else if (!part.empty() && part != ".") {
        parts.push_back(part);
      }
      start = end + 1;
    }
  };
  // A relative path adds its components after those of the current directory: from "/home/u",
  // "..\data/./x" becomes "/home/data/x".
  if (!IsSeparator(path.front())) {
    std::vector<char> buffer(PATH_MAX + 1);
    if (::getcwd(buffer.data(), buffer.size()) == nullptr) return std::nullopt;
    addComponents(buffer.data());
  }
  addComponents(path);
  if (parts.empty()) return std::string("/");
  std::string full;
  for (const std::string& part : parts) full += "/" + part;
  return full;
}

std::optional<std::string> CanonicalFilePath(const std::string& path) {
  std::size_t split = path.size();
  while (split > 0 && !IsSeparator(path[split - 1])) --split;
  const std::string name = path.substr(split);
  // An empty name comes from a trailing separator. No system call has failed here, so errno is set
  // by hand.
  if (name.empty() || name == "." || name == "..") {
    errno = EISDIR;
    return std::nullopt;
  }
  // The separator stays on the directory part, so "/x" yields "/" and not an empty string.
  std::string directory = split == 0 ? std::string(".") : path.substr(0, split);
  for (char& c : directory) {
    if (c == '\\') c = '/';
  }
  std::vector<char> resolved(PATH_MAX + 1);
  // Only the directory must exist; the last component is not looked up.
  if (::realpath(directory.c_str(), resolved.data()) == nullptr) return std::nullopt;
  std::string canonical = resolved.data();
  // realpath ends in a slash only for the root, where adding another would give "//x".
  if (canonical.back() != '/') canonical += '/';
  return canonical + name;
}

std::optional<std::string> GetExecutablePath() {
  std::vector<char> buffer(PATH_MAX + 1);
  const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  // readlink writes no terminator and cuts long targets silently, so a full buffer counts as a
  // failure.
  if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return std::nullopt;
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

// A link is reported as Link even when its target is missing; directories and plain files are both
// Other.
PathType QueryPathType(const std::string& path) {
  struct stat info {};
  if (path.empty() || ::lstat(path.c_str(), &info) != 0) return PathType::Missing;
  return S_ISLNK(info.st_mode) ? PathType::Link : PathType::Other;
}

std::optional<std::string> ReadLinkTarget(const std::string& path) {
  std::vector<char> buffer(PATH_MAX + 1);
  const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
  if (length < 0) return std::nullopt;
  // A filled buffer may hold a shortened target. readlink reported success, so errno has to be set
  // here.
  if (static_cast<std::size_t>(length) >= buffer.size()) {
    errno = ENAMETOOLONG;
    return std::nullopt;
  }
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

}  // namespace platform
