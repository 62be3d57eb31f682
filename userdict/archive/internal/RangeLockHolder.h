// Holds a file's range lock for one archive operation through the lock's own holder counting.
#pragma once

#include "core/files/FileRangeLock.h"

namespace archive_internal {

// Enters the lock as a shared holder and, when asked, as an exclusive one too; leaves in the
// opposite order on every way out. A failed entry (LockAttemptFailed) leaves nothing held.
class RangeLockHolder {
public:
  RangeLockHolder(FileRangeLock& lock, bool exclusive) : lock_(lock) {
    lock_.EnterShared();
    if (!exclusive) return;
    try {
      lock_.EnterExclusive();
    } catch (...) {
      lock_.LeaveShared();
      throw;
    }
    exclusive_ = true;
  }
  ~RangeLockHolder() {
    if (exclusive_) lock_.LeaveExclusive();
    lock_.LeaveShared();
  }
  RangeLockHolder(const RangeLockHolder&) = delete;
  RangeLockHolder& operator=(const RangeLockHolder&) = delete;

private:
  FileRangeLock& lock_;
  bool exclusive_ = false;
};

}  // namespace archive_internal
