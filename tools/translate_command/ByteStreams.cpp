// File descriptors and memory as the translate command's input and output.
#include "tools/translate_command/ByteStreams.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Moves bytes between the translate command and file descriptors or strings. OpenInput picks
// standard input or opens a path, and the readers then hand out what one read gives, with 0 for
// the end. Output gathers in a buffer that goes to the descriptor once it holds 65536 bytes, on
// Flush, or at destruction. Calls interrupted by a signal are repeated, while other read and write
// failures become StreamError.
constexpr std::size_t kOutputBufferSize = 65536;

std::string ErrnoText(int error) { return std::strerror(error); }

std::string IsADirectoryMessage(const std::string& name) {
  return name + " is a directory, not a file to translate";
}

}  // namespace

ByteInput::~ByteInput() = default;
ByteOutput::~ByteOutput() = default;

FileDescriptorInput::FileDescriptorInput(int descriptor, std::string name, bool owned)
    : descriptor_(descriptor), name_(std::move(name)), owned_(owned) {
  struct stat status {};
  // When fstat fails, size_ stays empty and the descriptor is still used.
  if (::fstat(descriptor_, &status) != 0) return;
  if (S_ISDIR(status.st_mode)) {
    // The destructor does not run for an object whose constructor throws, so an owned descriptor
    // is closed here.
    if (owned_) ::close(descriptor_);
    owned_ = false;
    throw StreamError(IsADirectoryMessage(name_));
  }
  if (S_ISREG(status.st_mode)) size_ = static_cast<uint64_t>(status.st_size);
}

FileDescriptorInput::~FileDescriptorInput() {
  if (owned_) ::close(descriptor_);
}

std::size_t FileDescriptorInput::Read(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t count = ::read(descriptor_, buffer, size);
    if (count >= 0) return static_cast<std::size_t>(count);
    if (errno == EINTR) continue;
    if (errno == EISDIR) throw StreamError(IsADirectoryMessage(name_));
    throw StreamError("cannot read " + name_ + ": " + ErrnoText(errno));
  }
}

bool FileDescriptorInput::WaitReadable(int timeoutMs) {
  pollfd watched{descriptor_, POLLIN, 0};
  for (;;) {
    const int ready = ::poll(&watched, 1, timeoutMs);
    // 0 means that the time ran out. A hang-up also counts as ready, so the end of a pipe is
    // reported as readable.
    if (ready >= 0) return ready > 0;
    // A descriptor that cannot be polled is read, and a read then says what is wrong.
    if (errno != EINTR) return true;
  }
}

std::unique_ptr<ByteInput> OpenInput(const std::string& path) {
  if (path.empty() || path == "-") {
    return std::make_unique<FileDescriptorInput>(STDIN_FILENO, "standard input", /*owned=*/false);
  }
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    if (errno == EISDIR) throw StreamError(IsADirectoryMessage(path));
    throw StreamError("cannot read " + path + ": " + ErrnoText(errno));
  }
  return std::make_unique<FileDescriptorInput>(descriptor, path, /*owned=*/true);
}

FileDescriptorOutput::FileDescriptorOutput(int descriptor, std::string name)
    : descriptor_(descriptor), name_(std::move(name)), interactive_(true) {
  struct stat status {};
  // A descriptor that fstat cannot describe keeps the initial true and is treated like a pipe.
  if (::fstat(descriptor_, &status) == 0) interactive_ = !S_ISREG(status.st_mode);
  buffer_.reserve(kOutputBufferSize);
}

FileDescriptorOutput::~FileDescriptorOutput() {
  try {
    Flush();
  } catch (...) {
    // Whoever wanted to know flushed before.
  }
}

void FileDescriptorOutput::Write(std::string_view bytes) {
  buffer_.append(bytes);
  if (buffer_.size() >= kOutputBufferSize) Flush();
}

void FileDescriptorOutput::Flush() {
  std::size_t written = 0;
  while (written < buffer_.size()) {
    // write may take fewer bytes than it was given, so the loop goes on from what was written.
    const ssize_t count = ::write(descriptor_, buffer_.data() + written, buffer_.size() - written);
    if (count < 0) {
      if (errno == EINTR) continue;
      // Saved first, because the calls that follow may change errno.
      const int error = errno;
      // Emptied so that the destructor's Flush does not try the failed bytes again.
      buffer_.clear();
      throw StreamError("cannot write " + name_ + ": " + ErrnoText(error));
    }
    written += static_cast<std::size_t>(count);
  }
  buffer_.clear();
}

std::size_t MemoryInput::Read(char* buffer, std::size_t size) {
  // Ten bytes in pieces of 4 come out as 4, 4 and 2, then 0 for the end.
  const std::size_t count = std::min({size, pieceSize_, bytes_.size() - next_});
  std::memcpy(buffer, bytes_.data() + next_, count);
  next_ += count;
  return count;
}

std::size_t ReplayedInput::Read(char* buffer, std::size_t size) {
  // One call never joins the two sources: the last replayed bytes may come back as a short read,
  // and the next call goes to rest_.
  if (next_ == readAlready_.size()) return rest_.Read(buffer, size);
  const std::size_t count = std::min(size, readAlready_.size() - next_);
  std::memcpy(buffer, readAlready_.data() + next_, count);
  next_ += count;
  return count;
}
