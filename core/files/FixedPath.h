// A path buffer of bounded size, and joining a directory and a name in it.
#pragma once

#include <cstddef>

class FixedPath {
public:
  static constexpr std::size_t kMaxLength = 512;

  FixedPath() { Clear(); }

  void Clear() {
    text_[0] = '\0';
    length_ = 0;
  }
  // Keeps at most kMaxLength characters; null is the empty path.
  void Assign(const char* text);
  // Appends what still fits within kMaxLength characters and drops the rest.
  void Append(const char* text);

  const char* c_str() const { return text_; }
  std::size_t Length() const { return length_; }
  bool Empty() const { return length_ == 0; }

private:
  char text_[kMaxLength + 1];
  std::size_t length_;
};

// The directory, a "/" unless it is empty or already ends in "/" or "\", then the name; cut to
// kMaxLength characters. Null texts are empty.
FixedPath JoinPath(const char* directory, const char* name);
