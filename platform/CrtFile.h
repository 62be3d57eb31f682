// The C run time's share-aware file opens, commit and size change, on POSIX descriptors.
//
// Share-deny flags are emulated with a non-blocking flock on the new descriptor: deny-read and
// deny-read-write take it exclusive, deny-none and deny-write take it shared. An open that the
// other holders' flags refuse fails with errno 13 (access denied), as the run time reports a
// sharing violation; no file is truncated before that check has passed.
#pragma once

#include <cstdint>
#include <cstdio>

namespace platform {

// Sharing flags.
inline constexpr int SH_DENYRW = 0x10;
inline constexpr int SH_DENYWR = 0x20;
inline constexpr int SH_DENYRD = 0x30;
inline constexpr int SH_DENYNO = 0x40;

// Descriptor open flags, with the run time's values.
inline constexpr int kOpenReadOnly = 0x0000;
inline constexpr int kOpenWriteOnly = 0x0001;
inline constexpr int kOpenReadWrite = 0x0002;
inline constexpr int kOpenAppend = 0x0008;
inline constexpr int kOpenCreate = 0x0100;
inline constexpr int kOpenTruncate = 0x0200;
inline constexpr int kOpenExclusive = 0x0400;
inline constexpr int kOpenText = 0x4000;  // no line-end translation happens here
inline constexpr int kOpenBinary = 0x8000;

// The errno values the engine's file errors are chosen by; they equal the POSIX ones.
inline constexpr int kErrnoAccessDenied = 13;
inline constexpr int kErrnoFileExists = 17;
inline constexpr int kErrnoTooManyOpenFiles = 24;
inline constexpr int kErrnoNoSpace = 28;

// A stream opened with a run-time mode ("r", "w", "a", then any of "+", "b", "t", "c", "n") and
// a sharing flag. "c" (commit on flush) opens the descriptor for synchronous data writes, so
// every flushed write has reached the disk. Null with errno set on failure; errno is EINVAL for
// an unknown mode or sharing flag.
std::FILE* OpenStreamShared(const char* name, const char* mode, int share);

// A descriptor opened with the kOpen flags above, a sharing flag and, for a created file, the
// POSIX permission bits (before the umask). -1 with errno set on failure.
int OpenDescriptorShared(const char* name, int flags, int share, int permission);

// A stream over an open descriptor; the stream then owns it. Null with errno set on failure
// (the descriptor stays open).
std::FILE* AttachStream(int descriptor, const char* mode);

// Closes a descriptor that no stream owns.
int CloseDescriptor(int descriptor);

// Commits the file's data and size to disk. 0, or -1 with errno set.
int CommitFile(int descriptor);

// Sets the file's size, cutting or extending it with zeros. 0, or -1 with errno set.
int ChangeFileSize(int descriptor, int64_t size);

// Creates one directory level (permission 0777 before the umask). 0, or -1 with errno set.
int MakeDirectory(const char* path);

}  // namespace platform
