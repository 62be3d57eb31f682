// The process's translation core lock.
#include "server/TranslationCoreLock.h"

platform::CriticalSection& TranslationCoreLock() {
  static platform::CriticalSection lock;
  return lock;
}
