// Owns a read-only memory mapping of a whole file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace platform {

// The whole file, readable at one base address from opening to destruction. Move-only; the
// destructor unmaps the view and closes the descriptor it owns. An empty file has no mapping
// and an empty view.
//
// A file that another process shortens while it is mapped makes reads past its new end fault
// (SIGBUS); the engine's compiled dictionaries are installed files that nobody rewrites in place.
class MappedFile {
public:
  MappedFile() = default;
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile();

  // Opens the file at path (UTF-8) read-only and maps all of it. Throws std::system_error with
  // the errno of the step that failed and the path in its message; a failed open leaves no
  // descriptor and no mapping behind.
  static MappedFile OpenReadOnly(const std::string& path);

  // Maps all of the file behind an open descriptor. On success the object owns the descriptor
  // and closes it at destruction; on failure (std::system_error) the caller still owns it.
  static MappedFile MapDescriptor(int descriptor);

  const uint8_t* Data() const { return data_; }
  std::size_t Size() const { return size_; }
  std::span<const uint8_t> Bytes() const { return {data_, size_}; }
  int Descriptor() const { return descriptor_; }

private:
  MappedFile(int descriptor, const uint8_t* data, std::size_t size)
      : descriptor_(descriptor), data_(data), size_(size) {}
  void Release() noexcept;

  int descriptor_ = -1;
  const uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace platform
