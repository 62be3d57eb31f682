// Preferences streams built byte by byte, and memory streams over given bytes.
#pragma once

#include "platform/ComPtr.h"
#include "platform/storage/MemoryStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

// Appends counts and length-prefixed strings to one buffer, in call order, since each appending
// call returns the same object for chaining. The finished bytes can go to StreamOver to be read as
// a stream, and StreamContents turns a stream back into bytes.
class PreferencesStreamBytes {
public:
  PreferencesStreamBytes& Count(uint32_t value) {
    // Lowest byte first, four bytes whatever the value: 258 becomes 02 01 00 00.
    for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<char>(value >> shift));
    return *this;
  }
  PreferencesStreamBytes& Narrow(std::string_view text) {
    Count(static_cast<uint32_t>(text.size()));
    bytes_ += text;
    return *this;
  }
  PreferencesStreamBytes& Wide(std::u16string_view text) {
    // The prefix counts UTF-16 units, not bytes: u"ab" gives 02 00 00 00 61 00 62 00.
    Count(static_cast<uint32_t>(text.size()));
    for (char16_t unit : text) {
      bytes_.push_back(static_cast<char>(unit & 0xFF));
      bytes_.push_back(static_cast<char>(unit >> 8));
    }
    return *this;
  }
  const std::string& Bytes() const { return bytes_; }

private:
  std::string bytes_;
};

// A memory stream holding the bytes, positioned at its start.
inline platform::ComPtr<platform::IStream> StreamOver(std::string_view bytes) {
  platform::ComPtr<platform::IStream> stream;
  EXPECT_EQ(platform::CreateMemoryStream(stream.Receive()), platform::S_OK);
  uint32_t written = 0;
  EXPECT_EQ(stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written),
            platform::S_OK);
  // Writing leaves the position after the last byte, so a reader would otherwise start at the end.
  EXPECT_EQ(stream->Seek(0, platform::STREAM_SEEK_SET, nullptr), platform::S_OK);
  return stream;
}

// Every byte of the stream, read from its start.
inline std::string StreamContents(platform::IStream* stream) {
  EXPECT_EQ(stream->Seek(0, platform::STREAM_SEEK_SET, nullptr), platform::S_OK);
  std::string bytes;
  char buffer[4096];
  uint32_t read = 0;
  // The zero check ends the loop when a read succeeds but brings no bytes.
  while (stream->Read(buffer, sizeof buffer, &read) == platform::S_OK && read > 0) {
    bytes.append(buffer, read);
  }
  return bytes;
}
