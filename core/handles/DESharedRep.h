// Base of every representation that value handles share: an atomic use count and a virtual
// destructor through which the last handle deletes it.
#pragma once

#include <cstdint>

#include "platform/AtomicCount.h"

class DESharedRep {
public:
  DESharedRep() = default;
  virtual ~DESharedRep();

  // A copy is a new object: nobody holds it yet.
  DESharedRep(const DESharedRep&) : useCount_(0) {}
  DESharedRep& operator=(const DESharedRep&) { return *this; }

  // Both return the new count. Only handles call them; the thread whose decrement reaches 0 is
  // the one that deletes the object.
  int32_t IncrementUseCount() { return platform::InterlockedIncrement(useCount_); }
  int32_t DecrementUseCount() { return platform::InterlockedDecrement(useCount_); }

  int32_t GetUseCount() const { return useCount_.load(); }

private:
  platform::AtomicCount useCount_{0};
};
