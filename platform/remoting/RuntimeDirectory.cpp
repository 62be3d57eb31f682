// Finding and checking the per-user runtime directory.
#include "platform/remoting/RuntimeDirectory.h"

#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace platform::remoting {

namespace {

// Turns environment settings into a private directory and the socket paths within it.
// RuntimeDirectory picks a candidate, creates it if needed and checks it before handing it out;
// ServerSocketPath builds on that result. An empty variable counts as unset, and *path is written
// only on success.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

HRESULT CheckOwnDirectory(const std::string& path) {
  struct stat status {};
  // lstat does not follow a symbolic link, so a link fails the directory test below even when its
  // target would pass.
  if (::lstat(path.c_str(), &status) != 0) return HResultFromErrno(errno);
  if (!S_ISDIR(status.st_mode) || status.st_uid != ::geteuid() ||
      (status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    return E_ACCESSDENIED;
  }
  return S_OK;
}

}  // namespace

HRESULT HResultFromErrno(int error) {
  if (error == EACCES || error == EPERM) return E_ACCESSDENIED;
  if (error == ENOMEM) return E_OUTOFMEMORY;
  // The low 16 bits carry the error number: ENOENT, which is 2, becomes 0x80070002.
  return MakeHResult(0x80070000u | (static_cast<uint32_t>(error) & 0xFFFFu));
}

HRESULT RuntimeDirectory(std::string* path) {
  std::string directory = Environment(kRuntimeDirectoryVariable);
  if (directory.empty()) {
    const std::string runtime = Environment("XDG_RUNTIME_DIR");
    if (!runtime.empty()) {
      directory = runtime + "/translation-engine";
    } else {
      std::string temporary = Environment("TMPDIR");
      if (temporary.empty()) temporary = "/tmp";
      directory = temporary + "/translation-engine-" + std::to_string(::geteuid());
    }
  }
  // An existing entry is no failure here, because the check that follows decides whether it is
  // usable. Only the last path component is created, so a missing parent is an error.
  if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) return HResultFromErrno(errno);
  const HRESULT checked = CheckOwnDirectory(directory);
  if (FAILED(checked)) return checked;
  *path = directory;
  return S_OK;
}

std::string GuidText(const GUID& guid) {
  // The text takes 38 characters, 32 digits, 4 hyphens and 2 braces, plus the terminating null.
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                guid.Data1, guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2],
                guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
  return text;
}

HRESULT ServerSocketPath(const CLSID& classId, std::string* path) {
  std::string directory;
  const HRESULT found = RuntimeDirectory(&directory);
  if (FAILED(found)) return found;
  std::string socket = directory + "/" + GuidText(classId);
  // Equality is refused too, leaving room for the terminating null: with the 108 bytes of Linux,
  // the longest path is 107 characters.
  if (socket.size() >= sizeof(sockaddr_un::sun_path)) return HRESULT_FILENAME_EXCED_RANGE;
  *path = std::move(socket);
  return S_OK;
}

}  // namespace platform::remoting
