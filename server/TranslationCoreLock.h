// The one lock that serialises all work of the translation chains in the process.
#pragma once

#include "platform/CriticalSection.h"

// A background job holds it for each token it pulls; a side request that runs a chain on the
// calling thread holds it for its whole run. It is taken after the usage gate and the
// dictionaries' file locks, never before them. Made on first use.
platform::CriticalSection& TranslationCoreLock();
