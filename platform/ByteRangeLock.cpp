// Byte-range locks through fcntl's open-file-description commands.
#include "platform/ByteRangeLock.h"

#include <cerrno>
#include <fcntl.h>
#include <limits>

namespace platform {

namespace {

// Places and removes write locks on byte ranges by turning each request into an fcntl call that
// reports a conflict at once. The two public functions differ only in the lock type they pass
// here.
bool SetRangeLock(int descriptor, short type, uint64_t offset, uint64_t length) {
  constexpr auto kMaxOffset = static_cast<uint64_t>(std::numeric_limits<off_t>::max());
  // A zero length is refused because fcntl would take it as up to the end of the file. Testing
  // offset first keeps the subtraction from wrapping.
  if (length == 0 || offset > kMaxOffset || length > kMaxOffset - offset) {
    errno = EINVAL;
    return false;
  }
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = static_cast<off_t>(offset);
  range.l_len = static_cast<off_t>(length);
  range.l_pid = 0;  // required to be zero for open-file-description locks
  int result;
  do {
    result = ::fcntl(descriptor, F_OFD_SETLK, &range);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

}  // namespace

bool LockFileRange(int descriptor, uint64_t offset, uint64_t length) {
  return SetRangeLock(descriptor, F_WRLCK, offset, length);
}

bool UnlockFileRange(int descriptor, uint64_t offset, uint64_t length) {
  return SetRangeLock(descriptor, F_UNLCK, offset, length);
}

}  // namespace platform
