// Acquiring a job's dictionary locks all or none.
#include "server/DictionaryLockSet.h"

#include <cstddef>

// Copies the lock pointers and takes the shared locks in list order; the destructor later releases
// from that same copy, so the caller's span need not outlive the constructor.
DictionaryLockSet::DictionaryLockSet(std::span<LockingInterface* const> locks)
    : locks_(locks.begin(), locks.end()) {
  std::size_t taken = 0;
  try {
    for (; taken < locks_.size(); ++taken) {
      if (locks_[taken] != nullptr) locks_[taken]->AcquireShared();
    }
  } catch (...) {
    // The lock at index taken threw and is not held, so release starts one below it; no destructor
    // runs after a throwing constructor.
    while (taken > 0) {
      --taken;
      if (locks_[taken] != nullptr) locks_[taken]->ReleaseShared();
    }
    throw;
  }
}

DictionaryLockSet::~DictionaryLockSet() {
  for (LockingInterface* lock : locks_) {
    if (lock != nullptr) lock->ReleaseShared();
  }
}
