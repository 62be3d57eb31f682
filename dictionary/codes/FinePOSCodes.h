// The three positional code strings of a fine part of speech.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstring>
#include <string_view>

// Each field holds at most 24 characters and a terminating 0, so a field can always be read as a
// C string. Positions in the strings carry meaning (for example 'P' at 0 of a noun's first string
// marks a plural form).
struct FinePOSCodes {
  static constexpr std::size_t kCodeCount = 3;
  static constexpr std::size_t kFieldSize = 25;
  static constexpr std::size_t kMaxCodeLength = kFieldSize - 1;

  char fields[kCodeCount][kFieldSize] = {};

  // The text of one field, up to its terminating 0. The view points into this object, so it is
  // not offered on a temporary (keep GetCodes' result in a variable first).
  std::string_view Get(std::size_t which) const&& = delete;
  std::string_view Get(std::size_t which) const& {
    assert(which < kCodeCount && "there are three code strings");
    const void* end = std::memchr(fields[which], 0, kMaxCodeLength);
    const std::size_t length =
        end == nullptr ? kMaxCodeLength
                       : static_cast<std::size_t>(static_cast<const char*>(end) - fields[which]);
    return std::string_view(fields[which], length);
  }

  // Keeps at most 24 bytes of text and clears the rest of the field.
  void Set(std::size_t which, std::string_view text) {
    assert(which < kCodeCount && "there are three code strings");
    const std::size_t length = text.size() < kMaxCodeLength ? text.size() : kMaxCodeLength;
    std::memset(fields[which], 0, kFieldSize);
    if (length != 0) std::memcpy(fields[which], text.data(), length);
  }

  static FinePOSCodes Make(std::string_view first, std::string_view second = {},
                           std::string_view third = {}) {
    FinePOSCodes codes;
    codes.Set(0, first);
    codes.Set(1, second);
    codes.Set(2, third);
    return codes;
  }

  // The same texts; bytes after a field's terminator do not count.
  friend bool operator==(const FinePOSCodes& a, const FinePOSCodes& b) {
    for (std::size_t i = 0; i < kCodeCount; ++i) {
      if (a.Get(i) != b.Get(i)) return false;
    }
    return true;
  }
};
