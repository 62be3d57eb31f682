// The one lock that serialises all work of the translation chains in the process.
#pragma once

#include "platform/CriticalSection.h"

// A background job holds it for each token it pulls; a side request that runs a chain on the
// calling thread holds it for its whole run. It is taken after the usage gate and the
// dictionaries' file locks, never before them. Made on first use.
platform::CriticalSection& TranslationCoreLock();

// Leaves the core lock, when this thread holds it, for a call to a client's object (its source,
// sink or progress object, perhaps in another process), and takes it back afterwards: the lock
// guards the chains, and a client that is slow to answer, or never answers, must not hold up
// the other jobs of the process. Only for places that hold no lock taken after the core lock.
class OutsideTranslationCoreLock {
public:
  OutsideTranslationCoreLock() : setAside_(TranslationCoreLock()) {}

private:
  platform::CriticalSectionSetAside setAside_;
};
