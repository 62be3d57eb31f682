// Positioned file access with errors mapped to the engine's file exceptions.
#include "userdict/archive/TBE_File.h"

#include "core/files/FileException.h"
#include "platform/CrtFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

// Moves whole buffers to and from one descriptor, which Attach takes over and Close gives back.
// Calls that use the descriptor share descriptorGuard_, while Attach and Close hold it alone.
// Failures are thrown according to errno, which is therefore cleared before each system call.
TBE_File::~TBE_File() {
  try {
    Close();
  } catch (...) {
    // Nobody is left to tell; the descriptor is gone either way.
  }
}

void TBE_File::RequireOpen() const {
  if (descriptor_ < 0) throw TBEFileNotOpenErrorException();
}

void TBE_File::Attach(int descriptor, std::string fileName) {
  std::unique_lock guard(descriptorGuard_);
  platform::CriticalSectionHolder hold(Section());
  // The previous descriptor is overwritten without being closed, so the caller closes it first, as
  // Open does.
  descriptor_ = descriptor;
  fileName_ = std::move(fileName);
  SetFileHandle(descriptor);
}

void TBE_File::Read(uint64_t offset, void* buffer, std::size_t n) {
  std::shared_lock guard(descriptorGuard_);
  RequireOpen();
  auto* bytes = static_cast<char*>(buffer);
  std::size_t done = 0;
  // One call may deliver only part: if 20 of 48 bytes arrive, the next asks for 28 at offset + 20.
  while (done < n) {
    errno = 0;
    const ssize_t count = ::pread(descriptor_, bytes + done, n - done,
                                  static_cast<off_t>(offset + done));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) ThrowFileError(nullptr);  // errno 0 at the end of the file
    done += static_cast<std::size_t>(count);
  }
}

void TBE_File::Write(uint64_t offset, const void* buffer, std::size_t n) {
  {
    std::shared_lock guard(descriptorGuard_);
    RequireOpen();
    const auto* bytes = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < n) {
      errno = 0;
      const ssize_t count = ::pwrite(descriptor_, bytes + done, n - done,
                                     static_cast<off_t>(offset + done));
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) {
        // A count of 0 sets no errno, and code 0 is what Read throws at the end of the file.
        if (count == 0) errno = EIO;
        if (errno == EFBIG) errno = platform::kErrnoNoSpace;
        ThrowFileError(nullptr);
      }
      done += static_cast<std::size_t>(count);
    }
  }
  // The guard is released by now, so the observer may call this object's own operations.
  if (writeObserver_) writeObserver_();
}

void TBE_File::Flush() {
  std::shared_lock guard(descriptorGuard_);
  RequireOpen();
  errno = 0;
  if (platform::CommitFile(descriptor_) != 0) ThrowFileError(nullptr);
}

uint64_t TBE_File::Length() {
  std::shared_lock guard(descriptorGuard_);
  RequireOpen();
  struct stat status {};
  errno = 0;
  if (::fstat(descriptor_, &status) != 0) ThrowFileError(nullptr);
  return static_cast<uint64_t>(status.st_size);
}

void TBE_File::Close() {
  std::unique_lock guard(descriptorGuard_);
  if (descriptor_ >= 0) {
    {
      platform::CriticalSectionHolder hold(Section());
      SetFileHandle(-1);
    }
    errno = 0;
    const int result = ::close(descriptor_);
    // Forgotten before the result is tested, so a failed close is never repeated on a number the
    // system may have reused.
    descriptor_ = -1;
    fileName_.clear();
    if (result != 0 && errno != EINTR) ThrowFileError(nullptr);
    return;
  }
  fileName_.clear();
}
