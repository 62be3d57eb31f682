// File opens over the platform's share-aware run-time opens.
#include "core/files/FileOperations.h"

#include "core/files/FileException.h"

#include <cerrno>

namespace {

// Wraps the platform's shared opens so that callers get a stream, a descriptor or a file error.
// Creation goes through a descriptor, where exclusive and truncating flags can be given, and
// CreateFileExclusive then attaches a stream to it. Failures that throw take their code from
// errno, so errno has to survive any cleanup on the way.
constexpr int kOwnerReadWrite = 0600;
constexpr int kCreatedFilePermission = 0666;  // as a created stream gets, before the umask

}  // namespace

std::FILE* OpenFile(const char* name, const char* mode) {
  return platform::OpenStreamShared(name, mode, platform::SH_DENYNO);
}

std::FILE* OpenFileCreating(const char* name, const char* mode, int share) {
  if (std::FILE* stream = platform::OpenStreamShared(name, mode, share)) return stream;

  // Creates a missing file without truncating one that exists but could not be opened (held by
  // another opener, for one).
  const int created = platform::OpenDescriptorShared(
      name, platform::kOpenWriteOnly | platform::kOpenCreate, share, kCreatedFilePermission);
  // Only the file's existence matters here. A failure is not reported, as the second open below
  // decides the outcome.
  if (created >= 0) platform::CloseDescriptor(created);

  // A marker that shows whether the retry sets errno: if it is still -1 after a failed open, no
  // error number was given.
  errno = -1;
  if (std::FILE* stream = platform::OpenStreamShared(name, mode, share)) return stream;
  if (errno == -1) throw TooManyFilesOpened(name);
  ThrowFileError(name);
}

std::FILE* CreateFileExclusive(const char* name, const char* mode) {
  const int descriptor = platform::OpenDescriptorShared(
      name,
      platform::kOpenCreate | platform::kOpenExclusive | platform::kOpenReadWrite |
          platform::kOpenBinary,
      platform::SH_DENYNO, kOwnerReadWrite);
  if (descriptor < 0) {
    // Tested before the general case so that an existing file is an ordinary result, not an
    // exception.
    if (errno == platform::kErrnoFileExists) return nullptr;
    ThrowFileError(name);
  }
  std::FILE* stream = platform::AttachStream(descriptor, mode);
  if (stream == nullptr) {
    // Closing the descriptor may overwrite errno, which ThrowFileError reads, so the attach error
    // is kept and put back.
    const int error = errno;
    platform::CloseDescriptor(descriptor);
    errno = error;
    ThrowFileError(name);
  }
  return stream;
}

int CreateFileTruncating(const char* name) {
  const int descriptor = platform::OpenDescriptorShared(
      name,
      platform::kOpenCreate | platform::kOpenTruncate | platform::kOpenReadWrite |
          platform::kOpenBinary,
      platform::SH_DENYNO, kOwnerReadWrite);
  if (descriptor < 0) throw FileException(name, errno);
  return descriptor;
}

int64_t GetFileLength(std::FILE* stream) {
  const off_t position = ::ftello(stream);
  if (position < 0 || ::fseeko(stream, 0, SEEK_END) != 0) return -1;
  const off_t length = ::ftello(stream);
  // The old position is restored before the length is judged, so it is put back even when the
  // second ftello failed.
  if (::fseeko(stream, position, SEEK_SET) != 0 || length < 0) return -1;
  return length;
}

int FlushFileToDisk(std::FILE* stream) {
  // The stream's buffer must reach the descriptor first, since a commit can't cover bytes still
  // held in the stream.
  if (const int flushed = std::fflush(stream); flushed != 0) return flushed;
  return platform::CommitFile(::fileno(stream)) == 0 ? 0 : -1;
}
