// The file errors every subsystem throws: a C run-time error number and the file's name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Thrown by value and caught by reference to itself or a derived class; the derived classes
// only fix the code.
class FileException {
public:
  // A name of up to kMaxWholeName characters is kept whole; a longer one as its first 257
  // characters and "...". A null name is kept as the empty name.
  static constexpr std::size_t kMaxWholeName = 260;

  FileException(const char* fileName, int32_t code);
  // Code 0: a check of the engine's own failed rather than the run time.
  static FileException FromName(const char* fileName);

  int32_t Code() const { return code_; }
  // Names another file, by the same rule as the constructor; the class and code stay.
  void SetFileName(const char* fileName);
  const char* FileName() const { return fileName_; }

private:
  int32_t code_;
  char fileName_[kMaxWholeName + 4];
};

class FileAccessDenied : public FileException {
public:
  explicit FileAccessDenied(const char* fileName) : FileException(fileName, 13) {}
};

// Also thrown when a retried open fails without an error number (no stream was free).
class TooManyFilesOpened : public FileException {
public:
  explicit TooManyFilesOpened(const char* fileName) : FileException(fileName, 24) {}
};

class FileNoSpaceError : public FileException {
public:
  explicit FileNoSpaceError(const char* fileName) : FileException(fileName, 28) {}
};

class FileNotFoundException : public FileException {
public:
  explicit FileNotFoundException(const char* fileName) : FileException(fileName, 0) {}
};

// A container file's header, free list or block chain is inconsistent.
class CorruptFile : public FileException {
public:
  explicit CorruptFile(const char* fileName) : FileException(fileName, 0) {}
};

// A compiled dictionary failed its header checks, or a record reached through the header lies
// outside the file, overruns it or loops. what() says what is wrong and at which byte offset.
class CorruptDictionary : public FileException {
public:
  CorruptDictionary() : FileException(nullptr, 0), what_("corrupt compiled dictionary") {}
  explicit CorruptDictionary(const std::string& problem)
      : FileException(nullptr, 0), what_("corrupt compiled dictionary: " + problem) {}
  const char* what() const noexcept { return what_.c_str(); }

private:
  std::string what_;
};

// A user-dictionary entry record cannot be parsed.
class UDEntryBadFormatException : public FileException {
public:
  UDEntryBadFormatException() : FileException(nullptr, 0) {}
};

// Throws the file error that the current errno selects: FileAccessDenied (13),
// TooManyFilesOpened (24), FileNoSpaceError (28), otherwise FileException with errno.
[[noreturn]] void ThrowFileError(const char* fileName);
