// File errors and the errno mapping that chooses among them.
#include "core/files/FileException.h"

#include <cerrno>
#include <cstring>

// Builds file errors that carry their own copy of the file name, cut to fit a fixed buffer, and
// picks the exception class from errno.
FileException::FileException(const char* fileName, int32_t code) : code_(code) {
  SetFileName(fileName);
}

void FileException::SetFileName(const char* fileName) {
  const std::size_t length = fileName == nullptr ? 0 : std::strlen(fileName);
  if (length <= kMaxWholeName) {
    if (length > 0) std::memcpy(fileName_, fileName, length);
    fileName_[length] = '\0';
    return;
  }
  constexpr std::size_t kKept = kMaxWholeName - 3;
  std::memcpy(fileName_, fileName, kKept);
  // The fourth byte copied is the terminating null, so a shortened name is 260 characters long.
  std::memcpy(fileName_ + kKept, "...", 4);
}

FileException FileException::FromName(const char* fileName) { return FileException(fileName, 0); }

void ThrowFileError(const char* fileName) {
  // Read first, before building an exception could change errno.
  const int error = errno;
  switch (error) {
    case 13:
      throw FileAccessDenied(fileName);
    case 24:
      throw TooManyFilesOpened(fileName);
    case 28:
      throw FileNoSpaceError(fileName);
    default:
      throw FileException(fileName, error);
  }
}
