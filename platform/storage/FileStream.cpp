// File streams read the file once when opened and replace it whole when committed.
#include "platform/storage/FileStream.h"

#include "platform/ReplaceFile.h"
#include "platform/storage/BufferStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

namespace platform {

namespace {

// Reads a whole file into memory when it is opened and hands the bytes to a BufferStream, which
// does all reading, writing and seeking. A writable stream also gets a commit hook that replaces
// the file with the current bytes. Failures of the system calls are turned into storage codes by
// two tables, one for opening and one for committing.
HRESULT OpenFailure(int error) {
  switch (error) {
    case ENOENT: return STG_E_FILENOTFOUND;
    case ENOTDIR: return STG_E_PATHNOTFOUND;
    case EACCES:
    case EPERM:
    case EISDIR: return STG_E_ACCESSDENIED;
    case ENOMEM: return E_OUTOFMEMORY;
    default: return STG_E_READFAULT;
  }
}

HRESULT CommitFailure(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return STG_E_MEDIUMFULL;
    case EACCES:
    case EPERM:
    case EROFS: return STG_E_ACCESSDENIED;
    case ENOENT:
    case ENOTDIR: return STG_E_PATHNOTFOUND;
    default: return STG_E_WRITEFAULT;
  }
}

// Appends to bytes until read returns 0, so the size from fstat serves as an early limit and a
// reservation, not as the amount to read. On failure bytes may hold part of the file.
HRESULT ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return OpenFailure(errno);
  HRESULT result = S_OK;
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) {
    result = STG_E_READFAULT;
  } else if (S_ISDIR(status.st_mode)) {
    // Opening a directory read-only succeeds on POSIX systems, so it has to be caught here.
    result = STG_E_ACCESSDENIED;
  } else if (static_cast<uint64_t>(status.st_size) > kMaximumBufferStreamSize) {
    result = STG_E_MEDIUMFULL;
  } else {
    // Caught inside the function so that running out of memory still reaches the close below.
    try {
      bytes.reserve(static_cast<std::size_t>(status.st_size));
      uint8_t chunk[65536];
      for (;;) {
        const ssize_t count = ::read(descriptor, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
          result = STG_E_READFAULT;
          break;
        }
        if (count == 0) break;
        if (bytes.size() + static_cast<std::size_t>(count) > kMaximumBufferStreamSize) {
          result = STG_E_MEDIUMFULL;  // the file grew while it was read
          break;
        }
        bytes.insert(bytes.end(), chunk, chunk + count);
      }
    } catch (const std::bad_alloc&) {
      result = E_OUTOFMEMORY;
    }
  }
  ::close(descriptor);
  return result;
}

}  // namespace

HRESULT CreateFileStream(const std::string& path, uint32_t mode, IStream** stream) {
  if (stream == nullptr) return STG_E_INVALIDPOINTER;
  *stream = nullptr;
  const uint32_t allowed = STGM_ACCESS_MASK | STGM_SHARE_MASK | STGM_CREATE;
  // Both access bits together (0x3) name no access mode. For example 0x1002 passes, while 0x10000
  // (STGM_TRANSACTED) is refused.
  if ((mode & ~allowed) != 0 || (mode & STGM_ACCESS_MASK) == STGM_ACCESS_MASK) {
    return STG_E_INVALIDFLAG;
  }
  const bool writable = (mode & STGM_ACCESS_MASK) != STGM_READ;
  const bool creating = (mode & STGM_CREATE) != 0;
  try {
    auto content = std::make_shared<StreamBytes>();
    if (!creating) {
      if (const HRESULT read = ReadWholeFile(path, content->bytes); FAILED(read)) return read;
    }
    BufferStream::Hooks hooks;
    // Without the hook a read-only stream has no way to change the file.
    if (writable) {
      hooks.commit = [path](std::span<const uint8_t> bytes) -> HRESULT {
        return ReplaceFileContents(path, bytes) == 0 ? S_OK : CommitFailure(errno);
      };
    }
    *stream = MakeComObject<BufferStream>(std::move(content), mode, std::u16string(),
                                          std::move(hooks), /*dirty=*/writable && creating)
                  .Detach();
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace platform
