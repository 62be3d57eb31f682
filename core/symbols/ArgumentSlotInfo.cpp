// The code count of argument slots.
#include "core/symbols/ArgumentSlotInfo.h"

#include <cstring>

size_t ArgumentSlotInfo::CodeCount() const {
  size_t count = 0;
  while (count < kMaxCodes && codes[count] != 0) ++count;
  return count;
}
