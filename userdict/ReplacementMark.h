// The mark a record carries after its last text while it replaces another entry: the old stream's
// number and its exact bytes, so that an opening after a crash can tell whether the old entry is
// still there.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Layout, directly after the record's last text:
//   8 bytes  FF FE "UDRPL" 01 (FF and FE never occur in the record's UTF-8 texts)
//   u32      old stream number
//   u32      n, the number of old bytes
//   n bytes  the old stream's content
struct ReplacementMark {
  uint32_t oldStream = 0;
  std::string oldBytes;
};

std::string EncodeReplacementMark(const ReplacementMark& mark);
// The mark in the bytes that follow a record's last text; nothing unless they are exactly one
// mark.
std::optional<ReplacementMark> ParseReplacementMark(std::string_view trailer);
