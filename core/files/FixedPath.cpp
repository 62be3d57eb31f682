// Bounded path buffers.
#include "core/files/FixedPath.h"

#include <cstring>

void FixedPath::Assign(const char* text) {
  Clear();
  Append(text);
}

void FixedPath::Append(const char* text) {
  if (text == nullptr) return;
  const std::size_t room = kMaxLength - length_;
  // Counting stops at the room left, so length_ never passes kMaxLength: with 510 characters held,
  // "abc" adds only "ab".
  const std::size_t length = strnlen(text, room);
  std::memcpy(text_ + length_, text, length);
  length_ += length;
  text_[length_] = '\0';
}

FixedPath JoinPath(const char* directory, const char* name) {
  FixedPath path;
  path.Assign(directory);
  // Without this test, Length() - 1 would wrap around for an empty directory.
  if (!path.Empty()) {
    const char last = path.c_str()[path.Length() - 1];
    if (last != '/' && last != '\\') path.Append("/");
  }
  path.Append(name);
  return path;
}
