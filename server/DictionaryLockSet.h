// The shared file locks of a translation job's dictionaries, held for the job's duration.
#pragma once

#include <span>
#include <vector>

#include "core/model/Dictionary.h"
#include "core/model/DictionaryModelFwd.h"

class DictionaryLockSet {
 public:
  using LockingInterface = Dictionary<Entry_EX>::LockingInterface_;

  // Acquires each non-null lock in list order (null entries are dictionaries without one). When
  // one throws (LockAttemptFailed), those already taken are released from the last back to the
  // first and the exception goes on. The locks must outlive the set.
  explicit DictionaryLockSet(std::span<LockingInterface* const> locks);
  // Releases each non-null lock in list order.
  ~DictionaryLockSet();
  DictionaryLockSet(const DictionaryLockSet&) = delete;
  DictionaryLockSet& operator=(const DictionaryLockSet&) = delete;

 private:
  std::vector<LockingInterface*> locks_;
};
