// Shortcut resolution over symbolic links.
#include "core/files/Shortcut.h"

#include "core/system/CoInitializeExCompat.h"
#include "platform/FileSystem.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <set>

namespace {

// Joins the calling thread to an apartment for the resolver's duration and leaves it on every
// exit path; a thread already in another kind of apartment is left as it is.
class ApartmentScope {
public:
  // Records whether joining succeeded, because only a successful join may be balanced by
  // CoUninitialize in the destructor.
  ApartmentScope()
      : joined_(platform::SUCCEEDED(
            CoInitializeExCompat(nullptr, platform::COINIT_APARTMENTTHREADED))) {}
  ~ApartmentScope() {
    if (joined_) platform::CoUninitialize();
  }
  // A copy would leave the apartment a second time for a single join.
  ApartmentScope(const ApartmentScope&) = delete;
  ApartmentScope& operator=(const ApartmentScope&) = delete;

private:
  bool joined_;
};

platform::HRESULT ResultFromErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return platform::HRESULT_FILE_NOT_FOUND;
    case EACCES:
      return platform::E_ACCESSDENIED;
    case EINVAL:
      return platform::E_INVALIDARG;  // not a link
    default:
      return platform::E_FAIL;
  }
}

// The strict comparison leaves one place for the terminator: 259 characters fit, 260 do not.
bool FitsShortcutPath(const std::string& path) { return path.size() < kMaxShortcutPath; }

}  // namespace

SymlinkException::SymlinkException(platform::HRESULT result, const char* linkPath)
    : result_(result) {
  // The bound keeps the last byte of linkPath_ free for the terminator, and a null path gets
  // length 0, which skips the copy.
  const std::size_t length = linkPath == nullptr ? 0 : strnlen(linkPath, kMaxShortcutPath - 1);
  if (length > 0) std::memcpy(linkPath_, linkPath, length);
  linkPath_[length] = '\0';
}

std::string ResolveShortcut(const char* linkPath) {
  const ApartmentScope apartment;
  if (linkPath == nullptr || *linkPath == '\0') {
    throw SymlinkException(platform::E_INVALIDARG, linkPath);
  }
  const std::string link = linkPath;
  const std::optional<std::string> target = platform::ReadLinkTarget(link);
  // errno is read right after the failed call, before anything else can overwrite it.
  if (!target) throw SymlinkException(ResultFromErrno(errno), linkPath);
  std::string joined = *target;
  // A relative target counts from the link's directory: "/a/b" naming "c/d" gives "/a/c/d". A link
  // without a separator adds no prefix.
  if (joined.empty() || (joined.front() != '/' && joined.front() != '\\')) {
    const std::size_t slash = link.find_last_of("/\\");
    joined = (slash == std::string::npos ? std::string() : link.substr(0, slash + 1)) + joined;
  }
  const std::optional<std::string> full = platform::GetFullPathName(joined);
  if (!full || !FitsShortcutPath(*full)) throw SymlinkException(platform::E_FAIL, linkPath);
  return *full;
}

bool ResolveShortcutChain(const char* path, std::string& out) {
  if (path == nullptr) return false;
  const std::optional<std::string> full = platform::GetFullPathName(path);
  if (!full || !FitsShortcutPath(*full)) return false;
  out = *full;
  std::set<std::string> followed;
  platform::PathType type = platform::QueryPathType(out);
  while (type == platform::PathType::Link) {
    // Each link's full path is entered before it is followed. If a names b and b names a, the
    // second arrival at a fails to insert and ends the loop; a chain without repeats stops at its
    // 33rd link.
    if (static_cast<int>(followed.size()) >= kMaxShortcutHops || !followed.insert(out).second) {
      return false;
    }
    // A SymlinkException from here passes through to the caller, so failure is not reported by
    // false alone. On either exit, out keeps the last path reached.
    out = ResolveShortcut(out.c_str());
    type = platform::QueryPathType(out);
  }
  return type != platform::PathType::Missing;
}
