// Where the translate command's bytes come from and go to: a file descriptor (a file, a pipe, a
// terminal) or, for tests and fuzzing, memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// A file that cannot be opened, read or written; the message names it and says why.
class StreamError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class ByteInput {
public:
  virtual ~ByteInput();
  // Up to size bytes into buffer, waiting until there are some; 0 at the end of the input.
  // Throws StreamError when reading fails.
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;
  // Whether a read would return at once (bytes or the end are there) within timeoutMs.
  virtual bool WaitReadable(int timeoutMs) = 0;
  // The whole size when it is known beforehand (a regular file).
  virtual std::optional<uint64_t> Size() const = 0;
};

class ByteOutput {
public:
  virtual ~ByteOutput();
  // Throws StreamError when writing fails.
  virtual void Write(std::string_view bytes) = 0;
  virtual void Flush() = 0;
  // Whether a reader may be waiting for each piece (a pipe or a terminal rather than a file).
  virtual bool Interactive() const = 0;
};

// Reads a descriptor it does not own (standard input) or one it opened.
class FileDescriptorInput final : public ByteInput {
public:
  // name is used in messages.
  FileDescriptorInput(int descriptor, std::string name, bool owned);
  ~FileDescriptorInput() override;
  FileDescriptorInput(const FileDescriptorInput&) = delete;
  FileDescriptorInput& operator=(const FileDescriptorInput&) = delete;

  std::size_t Read(char* buffer, std::size_t size) override;
  bool WaitReadable(int timeoutMs) override;
  std::optional<uint64_t> Size() const override { return size_; }

private:
  int descriptor_;
  std::string name_;
  bool owned_;
  std::optional<uint64_t> size_;
};

// Standard input, or the file at path ("-" and "" are standard input). Throws StreamError when the
// file cannot be opened or is a directory, saying so in words.
std::unique_ptr<ByteInput> OpenInput(const std::string& path);

// Writes to a descriptor it does not own, through a buffer; a reader of a pipe or terminal gets
// each flushed piece at once.
class FileDescriptorOutput final : public ByteOutput {
public:
  FileDescriptorOutput(int descriptor, std::string name);
  ~FileDescriptorOutput() override;
  FileDescriptorOutput(const FileDescriptorOutput&) = delete;
  FileDescriptorOutput& operator=(const FileDescriptorOutput&) = delete;

  void Write(std::string_view bytes) override;
  void Flush() override;
  bool Interactive() const override { return interactive_; }

private:
  int descriptor_;
  std::string name_;
  bool interactive_;
  std::string buffer_;
};

// Hands out a text in pieces of at most pieceSize bytes, and says the end is there only after the
// last piece; never waits.
class MemoryInput final : public ByteInput {
public:
  explicit MemoryInput(std::string bytes, std::size_t pieceSize = 65536)
      : bytes_(std::move(bytes)), pieceSize_(pieceSize) {}
  std::size_t Read(char* buffer, std::size_t size) override;
  bool WaitReadable(int) override { return true; }
  std::optional<uint64_t> Size() const override { return bytes_.size(); }

private:
  std::string bytes_;
  std::size_t pieceSize_;
  std::size_t next_ = 0;
};

// The bytes already read from an input, then the rest of it: what a look ahead took is handed
// out again. The input is not owned and must outlive this.
class ReplayedInput final : public ByteInput {
public:
  ReplayedInput(std::string readAlready, ByteInput& rest)
      : readAlready_(std::move(readAlready)), rest_(rest) {}
  std::size_t Read(char* buffer, std::size_t size) override;
  bool WaitReadable(int timeoutMs) override {
    return next_ < readAlready_.size() || rest_.WaitReadable(timeoutMs);
  }
  std::optional<uint64_t> Size() const override { return rest_.Size(); }

private:
  std::string readAlready_;
  ByteInput& rest_;
  std::size_t next_ = 0;
};

// Collects what is written.
class MemoryOutput final : public ByteOutput {
public:
  void Write(std::string_view bytes) override { bytes_.append(bytes); }
  void Flush() override { ++flushes_; }
  bool Interactive() const override { return false; }
  const std::string& Bytes() const { return bytes_; }
  int Flushes() const { return flushes_; }

private:
  std::string bytes_;
  int flushes_ = 0;
};
