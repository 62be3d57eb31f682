// Owns a read-only memory mapping of a whole file.
#include "platform/MappedFile.h"

#include <cerrno>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

[[noreturn]] void ThrowErrno(int error, const std::string& what) {
  throw std::system_error(error, std::generic_category(), what);
}

}  // namespace

// The source is left with -1, null and 0, the state in which Release does nothing, so each
// resource is freed once.
MappedFile::MappedFile(MappedFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)),
      data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  // Without this test, self-assignment would release the very mapping it is about to take over.
  if (this != &other) {
    Release();
    descriptor_ = std::exchange(other.descriptor_, -1);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

MappedFile::~MappedFile() { Release(); }

// Unmapping needs the old size, so the fields are reset last. The reset makes a second call
// harmless.
void MappedFile::Release() noexcept {
  if (data_ != nullptr) munmap(const_cast<uint8_t*>(data_), size_);
  if (descriptor_ >= 0) close(descriptor_);
  descriptor_ = -1;
  data_ = nullptr;
  size_ = 0;
}

MappedFile MappedFile::OpenReadOnly(const std::string& path) {
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) ThrowErrno(errno, "cannot open \"" + path + "\"");
  try {
    return MapDescriptor(descriptor);
  } catch (const std::system_error& error) {
    // MapDescriptor leaves the descriptor with its caller when it throws, so it is closed here.
    // The code comes from the exception because close can change errno.
    close(descriptor);
    ThrowErrno(error.code().value(), "cannot map \"" + path + "\"");
  }
}

MappedFile MappedFile::MapDescriptor(int descriptor) {
  struct stat status {};
  if (fstat(descriptor, &status) != 0) ThrowErrno(errno, "cannot find the size of the file to map");
  // A directory can also be opened read-only, but its st_size does not describe mappable content.
  if (!S_ISREG(status.st_mode)) ThrowErrno(EINVAL, "only a regular file can be mapped");
  const std::size_t size = static_cast<std::size_t>(status.st_size);
  if (size == 0) return MappedFile(descriptor, nullptr, 0);  // mmap refuses a zero length
  void* view = mmap(nullptr, size, PROT_READ, MAP_SHARED, descriptor, 0);
  // mmap signals failure with MAP_FAILED, which is not a null pointer.
  if (view == MAP_FAILED) ThrowErrno(errno, "cannot map the file");
  return MappedFile(descriptor, static_cast<const uint8_t*>(view), size);
}

}  // namespace platform
