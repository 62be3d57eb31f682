// A shared/exclusive gate: many users may share it, and an exclusive user waits until nobody
// shares it and keeps everyone out while it works.
#pragma once

#include "platform/CriticalSection.h"
#include "platform/ManualResetEvent.h"

#include <cstdint>

class TranslationUsageGate {
public:
  TranslationUsageGate() = default;
  TranslationUsageGate(const TranslationUsageGate&) = delete;
  TranslationUsageGate& operator=(const TranslationUsageGate&) = delete;

  // Shared use. Both wait while an exclusive user is inside.
  void Acquire();
  void Release();

  // Exclusive use: waits, without a time limit, until no one shares the gate, and returns holding
  // its lock, which keeps other threads' Acquire and Release waiting until LeaveExclusive. The
  // owning thread may still Acquire and Release inside its turn.
  void WaitUntilIdle();
  void LeaveExclusive();

  uint32_t Holders();
  // Signalled exactly while there are no shared holders.
  bool IsIdle() { return idleEvent_.IsSet(); }

private:
  platform::CriticalSection lock_;
  uint32_t holders_ = 0;
  platform::ManualResetEvent idleEvent_{/*signalled=*/true};
};

// The gate every translation job shares, made on first use.
TranslationUsageGate& ProcessTranslationUsageGate();

// Shares a gate for its own lifetime; gives it back on every exit path.
class SharedUsageHolder {
public:
  explicit SharedUsageHolder(TranslationUsageGate& gate) : gate_(gate) { gate_.Acquire(); }
  ~SharedUsageHolder() { gate_.Release(); }
  SharedUsageHolder(const SharedUsageHolder&) = delete;
  SharedUsageHolder& operator=(const SharedUsageHolder&) = delete;

private:
  TranslationUsageGate& gate_;
};

// Uses a gate exclusively for its own lifetime; leaves it on every exit path, an exception from
// the exclusive work included.
class ExclusiveUsageHolder {
public:
  explicit ExclusiveUsageHolder(TranslationUsageGate& gate) : gate_(gate) { gate_.WaitUntilIdle(); }
  ~ExclusiveUsageHolder() { gate_.LeaveExclusive(); }
  ExclusiveUsageHolder(const ExclusiveUsageHolder&) = delete;
  ExclusiveUsageHolder& operator=(const ExclusiveUsageHolder&) = delete;

private:
  TranslationUsageGate& gate_;
};
