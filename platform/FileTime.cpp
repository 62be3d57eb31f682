// File modification times from stat.
#include "platform/FileTime.h"

#include <sys/stat.h>

namespace platform {

std::optional<int64_t> GetLastWriteTimeNanoseconds(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  // The seconds are widened to 64 bits before scaling; 2 seconds and 5 nanoseconds give
  // 2000000005.
  return static_cast<int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 +
         static_cast<int64_t>(info.st_mtim.tv_nsec);
}

}  // namespace platform
