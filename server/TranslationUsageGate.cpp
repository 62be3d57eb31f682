// The gate's holder count and idle event, both changed only under its lock.
#include "server/TranslationUsageGate.h"

#include <cassert>

void TranslationUsageGate::Acquire() {
  platform::CriticalSectionHolder hold(lock_);
  if (holders_ == 0) idleEvent_.Reset();
  ++holders_;
}

void TranslationUsageGate::Release() {
  platform::CriticalSectionHolder hold(lock_);
  assert(holders_ > 0 && "a Release without its Acquire");
  if (--holders_ == 0) idleEvent_.Set();
}

void TranslationUsageGate::WaitUntilIdle() {
  for (;;) {
    idleEvent_.Wait();
    lock_.Enter();
    // A holder may have arrived between the wake-up and taking the lock.
    if (holders_ == 0) return;
    lock_.Leave();
  }
}

void TranslationUsageGate::LeaveExclusive() { lock_.Leave(); }

uint32_t TranslationUsageGate::Holders() {
  platform::CriticalSectionHolder hold(lock_);
  return holders_;
}

TranslationUsageGate& ProcessTranslationUsageGate() {
  static TranslationUsageGate gate;
  return gate;
}
