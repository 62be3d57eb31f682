// The scoped holder of a critical section, for code that keeps its lock by pointer.
#pragma once

#include "platform/CriticalSection.h"

// Enters the section on construction and leaves it on every exit path.
class CriticalSectionLock : public platform::CriticalSectionHolder {
public:
  explicit CriticalSectionLock(platform::CriticalSection* section)
      : platform::CriticalSectionHolder(*section) {}
};
