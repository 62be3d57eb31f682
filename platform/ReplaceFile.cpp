// Whole-file replacement through a committed copy renamed over the original.
#include "platform/ReplaceFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace platform {

namespace {

bool WriteAll(int descriptor, std::span<const uint8_t> bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t count = ::write(descriptor, bytes.data() + written, bytes.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      if (count == 0) errno = EIO;
      return false;
    }
    written += static_cast<std::size_t>(count);
  }
  return true;
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The new copy of NAME is NAME.partial-PID-XXXXXX: the writer's process id tells a copy that an
// interrupted replace left behind from one that another process is writing right now.
constexpr std::string_view kCopyMarker = ".partial-";
constexpr std::size_t kUniqueLength = 6;  // the XXXXXX

// The process id in name when it is a copy of ours of the file called target, else 0.
pid_t WriterOfCopy(std::string_view name, std::string_view target) {
  if (name.size() <= target.size() + kCopyMarker.size() || !name.starts_with(target)) return 0;
  name.remove_prefix(target.size());
  if (!name.starts_with(kCopyMarker)) return 0;
  name.remove_prefix(kCopyMarker.size());
  const std::size_t dash = name.find('-');
  if (dash == std::string_view::npos || name.size() - dash - 1 != kUniqueLength) return 0;
  pid_t writer = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + dash, writer);
  if (error != std::errc() || end != name.data() + dash || writer <= 0) return 0;
  return writer;
}

// Removes the copies of the file that writers which no longer run left behind. A copy of a
// running process (this one included: another thread may be replacing the same file) stays.
void SweepLeftCopies(const std::string& path) {
  DIR* folder = ::opendir(DirectoryOf(path).c_str());
  if (folder == nullptr) return;
  const std::string target = NameOf(path);
  const pid_t self = ::getpid();
  while (const dirent* entry = ::readdir(folder)) {
    const pid_t writer = WriterOfCopy(entry->d_name, target);
    if (writer == 0 || writer == self) continue;
    if (::kill(writer, 0) == 0 || errno != ESRCH) continue;
    ::unlinkat(::dirfd(folder), entry->d_name, 0);
  }
  ::closedir(folder);
}

}  // namespace

int ReplaceFileContents(const std::string& path, std::span<const uint8_t> bytes) {
  SweepLeftCopies(path);
  std::string temporary = path + std::string(kCopyMarker) + std::to_string(::getpid()) + "-" +
                          std::string(kUniqueLength, 'X');
  const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (descriptor < 0) return -1;

  int failure = 0;
  // The copy is made owner-only; a file that others could read stays so after the swap.
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0) {
    if (::fchmod(descriptor, old.st_mode & 07777) != 0) failure = errno;
  } else if (errno != ENOENT) {
    failure = errno;
  }
  if (failure == 0 && (!WriteAll(descriptor, bytes) || ::fsync(descriptor) != 0)) failure = errno;
  if (::close(descriptor) != 0 && failure == 0) failure = errno;
  if (failure == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) failure = errno;
  if (failure != 0) {
    ::unlink(temporary.c_str());
    errno = failure;
    return -1;
  }
  // Makes the rename itself durable. A failure here can at worst bring back the whole old file
  // after a crash, so it is not reported.
  const int folder = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return 0;
}

}  // namespace platform
