// Copying of argument slots.
#include "core/symbols/ArgumentSlotInfo.h"

#include <cstring>

ArgumentSlotInfo& ArgumentSlotInfo::operator=(const ArgumentSlotInfo& other) {
  if (this == &other) return *this;
  flags = static_cast<uint8_t>((flags & ~kValueFlags) | (other.flags & kValueFlags));
  for (size_t i = 0; i < kMaxCodes; ++i) {
    codes[i] = other.codes[i];
    if (other.codes[i] == 0) break;
  }
  std::memcpy(words[0], other.words[0], kWordSize);
  if (other.words[0][0] != '\0') std::memcpy(words[1], other.words[1], kWordSize);
  return *this;
}

size_t ArgumentSlotInfo::CodeCount() const {
  size_t count = 0;
  while (count < kMaxCodes && codes[count] != 0) ++count;
  return count;
}
