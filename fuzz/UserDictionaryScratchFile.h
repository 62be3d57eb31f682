// A private temporary file for fuzz targets whose readers take a path, removed when it goes.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

// Keeps one uniquely named file from construction to destruction, so that bytes in memory can be
// given to code that takes a path. Fill can be called repeatedly on that path.
class UserDictionaryScratchFile {
public:
  UserDictionaryScratchFile() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") +
                          "/engine-fuzz-XXXXXX";
    // mkstemp writes the real name over the X characters in place, so pattern is the file's path
    // only after this call.
    const int descriptor = ::mkstemp(pattern.data());
    if (descriptor < 0) std::abort();
    ::close(descriptor);
    path_ = pattern;
  }
  ~UserDictionaryScratchFile() { ::unlink(path_.c_str()); }
  UserDictionaryScratchFile(const UserDictionaryScratchFile&) = delete;
  UserDictionaryScratchFile& operator=(const UserDictionaryScratchFile&) = delete;

  // Replaces the file's content.
  void Fill(const uint8_t* data, size_t size) const {
    std::FILE* out = std::fopen(path_.c_str(), "wb");
    if (out == nullptr) std::abort();
    // For size 0 nothing is written, as opening with "wb" has already emptied the file.
    if (size > 0 && std::fwrite(data, 1, size, out) != size) std::abort();
    std::fclose(out);
  }
  void Remove() const { ::unlink(path_.c_str()); }
  const char* Path() const { return path_.c_str(); }

private:
  std::string path_;
};
