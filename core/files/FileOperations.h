// Opening, creating, measuring and committing the engine's files, with their failures turned
// into file errors. Names are paths in the system code page.
#pragma once

#include "platform/CrtFile.h"  // the sharing flags that OpenFileCreating takes

#include <cstdint>
#include <cstdio>

// A stream opened with a run-time mode ("rb", "r+b", ...), other openers allowed; null with
// errno set when the open fails. Never throws.
std::FILE* OpenFile(const char* name, const char* mode);

// Opens the file with the mode and a sharing flag (platform::SH_DENYRW, ...), creating it empty
// when it is missing, and retries once. An existing file is never truncated on the way. Throws
// TooManyFilesOpened when the retry fails without an error number, otherwise what
// ThrowFileError selects (FileAccessDenied when another opener's sharing refuses it).
std::FILE* OpenFileCreating(const char* name, const char* mode, int share);

// Creates a file that must not exist yet (owner read and write permission) and returns a stream
// with the mode over it. Null when the file already exists, which is left untouched; any other
// failure throws through ThrowFileError.
std::FILE* CreateFileExclusive(const char* name, const char* mode);

// Creates or empties the file for reading and writing (owner read and write permission) and
// returns its descriptor. Throws a plain FileException with errno on failure.
int CreateFileTruncating(const char* name);

// The stream's length in bytes; its position is kept. -1 with errno set when a seek fails.
int64_t GetFileLength(std::FILE* stream);

// Flushes the stream and commits the file to disk: the flush's nonzero result when it fails,
// else 0 when the commit succeeds and -1 when it fails.
int FlushFileToDisk(std::FILE* stream);
