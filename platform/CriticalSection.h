// A lock that its owning thread may enter again, with a scoped holder, and a scope that leaves
// it for a while.
#pragma once

#include <atomic>
#include <mutex>
#include <thread>

namespace platform {

// Recursive, because code holding the lock calls helpers that take it again. It knows its owner
// and how deeply the owner holds it, so that the owner can leave it for a while
// (CriticalSectionSetAside).
class CriticalSection {
public:
  CriticalSection() = default;
  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;

  void Enter() {
    mutex_.lock();
    Entered();
  }
  bool TryEnter() {
    if (!mutex_.try_lock()) return false;
    Entered();
    return true;
  }
  void Leave() {
    if (--depth_ == 0) owner_.store(std::thread::id(), std::memory_order_relaxed);
    mutex_.unlock();
  }

  // Whether the calling thread holds the lock. Only the owner ever stores its own id, so the
  // answer is exact for the calling thread without taking the lock.
  bool HeldByThisThread() const {
    return owner_.load(std::memory_order_relaxed) == std::this_thread::get_id();
  }

  // Lets std::lock_guard and std::unique_lock hold it too.
  void lock() { Enter(); }
  bool try_lock() { return TryEnter(); }
  void unlock() { Leave(); }

private:
  friend class CriticalSectionSetAside;

  void Entered() {
    if (depth_++ == 0) owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
  }

  std::recursive_mutex mutex_;
  std::atomic<std::thread::id> owner_{};
  int depth_ = 0;  // read and written by the owner only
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

// Leaves a critical section that the calling thread holds, at every depth it holds it, for its
// own lifetime, and enters it again as deeply when it ends (also when an exception passes).
// Does nothing when the thread does not hold it. For a call that may block for long, made from
// code that runs under the lock. The thread must hold no lock that is taken after this one, or
// entering again would take the two in the reverse order.
class CriticalSectionSetAside {
public:
  explicit CriticalSectionSetAside(CriticalSection& section) : section_(section) {
    if (!section_.HeldByThisThread()) return;
    depth_ = section_.depth_;
    for (int left = 0; left < depth_; ++left) section_.Leave();
  }
  ~CriticalSectionSetAside() {
    for (int entered = 0; entered < depth_; ++entered) section_.Enter();
  }
  CriticalSectionSetAside(const CriticalSectionSetAside&) = delete;
  CriticalSectionSetAside& operator=(const CriticalSectionSetAside&) = delete;

private:
  CriticalSection& section_;
  int depth_ = 0;
};

}  // namespace platform
