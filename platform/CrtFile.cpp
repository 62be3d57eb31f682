// Share-aware opens: the descriptor is opened first, then the sharing flag is checked with a
// non-blocking flock, and only then is the file truncated, so a refused open changes nothing.
#include "platform/CrtFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// Opens files under sharing flags and wraps a few descriptor calls, reporting failure as -1 or
// null with errno set. Both shared openers go through OpenWithShare; OpenStreamShared first turns
// its mode string into flags and afterwards attaches a stream to the descriptor. The sharing state
// is the flock held by the open file description, so it lasts until the last descriptor for it is
// closed, and it restrains only openers that take a flock too.
static_assert(EACCES == platform::kErrnoAccessDenied && EEXIST == platform::kErrnoFileExists &&
                  EMFILE == platform::kErrnoTooManyOpenFiles && ENOSPC == platform::kErrnoNoSpace,
              "the engine's file errors are chosen by the run time's errno numbers");

namespace platform {

namespace {

constexpr int kAccessMask = kOpenReadOnly | kOpenWriteOnly | kOpenReadWrite;
constexpr int kKnownFlags = kAccessMask | kOpenAppend | kOpenCreate | kOpenTruncate |
                            kOpenExclusive | kOpenText | kOpenBinary;

// Closes without disturbing the errno of the failure being reported.
void CloseKeepingErrno(int descriptor) {
  const int saved = errno;
  ::close(descriptor);
  errno = saved;
}

// Which flock a sharing flag takes; 0 for an unknown flag.
int FlockForShare(int share) {
  switch (share) {
    case SH_DENYRW:
    case SH_DENYRD:
      // An exclusive lock conflicts with every other flock on the file, a shared one only with
      // exclusive locks, so two SH_DENYNO opens coexist.
      return LOCK_EX;
    case SH_DENYWR:
    case SH_DENYNO:
      return LOCK_SH;
    default:
      return 0;
  }
}

int OpenWithShare(const char* name, int flags, int share, int permission, int extraFlags) {
  const int lock = FlockForShare(share);
  const int access = flags & kAccessMask;
  const bool truncate = (flags & kOpenTruncate) != 0;
  // Everything is checked before the file system is touched. Truncating needs write access,
  // because ftruncate fails on a read-only descriptor.
  if (name == nullptr || lock == 0 || (flags & ~kKnownFlags) != 0 || access == kAccessMask ||
      (truncate && access == kOpenReadOnly)) {
    errno = EINVAL;
    return -1;
  }
  // The extraFlags are raw open flags and skip the check above. O_CLOEXEC keeps a program started
  // by exec from inheriting the descriptor and holding the lock on.
  int posixFlags = O_CLOEXEC | extraFlags;
  posixFlags |= access == kOpenReadWrite ? O_RDWR : access == kOpenWriteOnly ? O_WRONLY : O_RDONLY;
  if ((flags & kOpenAppend) != 0) posixFlags |= O_APPEND;
  if ((flags & kOpenCreate) != 0) posixFlags |= O_CREAT;
  if ((flags & kOpenExclusive) != 0) posixFlags |= O_EXCL;

  int descriptor;
  do {
    descriptor = ::open(name, posixFlags, static_cast<mode_t>(permission & 07777));
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) return -1;

  int locked;
  do {
    locked = ::flock(descriptor, lock | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    if (errno == EWOULDBLOCK) errno = EACCES;  // a sharing violation reads as access denied
    CloseKeepingErrno(descriptor);
    return -1;
  }
  // As O_TRUNC would, this empties regular files only (not devices or pipes).
  struct stat info {};
  if (truncate && (::fstat(descriptor, &info) != 0 ||
                   (S_ISREG(info.st_mode) && ::ftruncate(descriptor, 0) != 0))) {
    CloseKeepingErrno(descriptor);
    return -1;
  }
  return descriptor;
}

struct StreamMode {
  int flags = 0;
  int extraFlags = 0;
  const char* attachMode = nullptr;
};

// The first letter picks the kind; the letters after it may come in any order. For example, "w+b"
// gives read-write, create and truncate, with "w+" as the attach mode.
bool ParseStreamMode(const char* mode, StreamMode& parsed) {
  if (mode == nullptr) return false;
  const char kind = mode[0];
  bool update = false;
  for (const char* c = mode + 1; *c != '\0'; ++c) {
    switch (*c) {
      case '+':
        if (update) return false;
        update = true;
        break;
      case 'b':
      case 't':
      case 'n':
        break;
      case 'c':
        parsed.extraFlags |= O_DSYNC;
        break;
      default:
        return false;
    }
  }
  switch (kind) {
    case 'r':
      parsed.flags = update ? kOpenReadWrite : kOpenReadOnly;
      parsed.attachMode = update ? "r+" : "r";
      return true;
    case 'w':
      parsed.flags = (update ? kOpenReadWrite : kOpenWriteOnly) | kOpenCreate | kOpenTruncate;
      // For "w", fdopen does not truncate, so the emptying rests on kOpenTruncate above.
      parsed.attachMode = update ? "w+" : "w";
      return true;
    case 'a':
      parsed.flags = (update ? kOpenReadWrite : kOpenWriteOnly) | kOpenCreate | kOpenAppend;
      parsed.attachMode = update ? "a+" : "a";
      return true;
    default:
      return false;
  }
}

}  // namespace

std::FILE* OpenStreamShared(const char* name, const char* mode, int share) {
  StreamMode parsed;
  if (!ParseStreamMode(mode, parsed)) {
    errno = EINVAL;
    return nullptr;
  }
  const int descriptor = OpenWithShare(name, parsed.flags, share, 0666, parsed.extraFlags);
  if (descriptor < 0) return nullptr;
  std::FILE* stream = ::fdopen(descriptor, parsed.attachMode);
  // A failed fdopen leaves the descriptor open; a successful one hands it to the stream, and
  // fclose closes it.
  if (stream == nullptr) CloseKeepingErrno(descriptor);
  return stream;
}

int OpenDescriptorShared(const char* name, int flags, int share, int permission) {
  return OpenWithShare(name, flags, share, permission, 0);
}

// On failure the descriptor still belongs to the caller.
std::FILE* AttachStream(int descriptor, const char* mode) {
  if (mode == nullptr) {
    errno = EINVAL;
    return nullptr;
  }
  return ::fdopen(descriptor, mode);
}

// Not retried on EINTR: Linux has released the number by then, and a second close could hit a file
// another thread has just opened.
int CloseDescriptor(int descriptor) { return ::close(descriptor); }

// Reaches only data already written to the descriptor; text still in a stream's buffer needs
// fflush first.
int CommitFile(int descriptor) { return ::fsync(descriptor) == 0 ? 0 : -1; }

int ChangeFileSize(int descriptor, int64_t size) {
  if (size < 0) {
    errno = EINVAL;
    return -1;
  }
  return ::ftruncate(descriptor, static_cast<off_t>(size)) == 0 ? 0 : -1;
}

// Creates the last path component only, with the umask applied to 0777; an existing one fails with
// EEXIST.
int MakeDirectory(const char* path) { return ::mkdir(path, 0777) == 0 ? 0 : -1; }

}  // namespace platform
