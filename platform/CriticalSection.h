// A lock that its owning thread may enter again, with a scoped holder.
#pragma once

#include <mutex>

namespace platform {

// Recursive, because code holding the lock calls helpers that take it again.
class CriticalSection {
public:
  CriticalSection() = default;
  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;

  void Enter() { mutex_.lock(); }
  bool TryEnter() { return mutex_.try_lock(); }
  void Leave() { mutex_.unlock(); }

  // Lets std::lock_guard and std::unique_lock hold it too.
  void lock() { Enter(); }
  bool try_lock() { return TryEnter(); }
  void unlock() { Leave(); }

private:
  std::recursive_mutex mutex_;
};

// Holds a critical section for its own lifetime; released on every exit path.
class CriticalSectionHolder {
public:
  explicit CriticalSectionHolder(CriticalSection& section) : section_(section) { section_.Enter(); }
  ~CriticalSectionHolder() { section_.Leave(); }
  CriticalSectionHolder(const CriticalSectionHolder&) = delete;
  CriticalSectionHolder& operator=(const CriticalSectionHolder&) = delete;

private:
  CriticalSection& section_;
};

}  // namespace platform
