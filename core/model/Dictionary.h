// The capability interfaces that belong to a dictionary kind as a whole: general information,
// in-order iteration and locking.
#pragma once

#include <cstdint>

#include "core/model/DictionaryInterface_.h"
#include "core/files/FileRangeLock.h"

// E is the entry handle of the dictionary kind (Entry_EX). InOrderDictionaryIteratorInterface_ is
// only declared here; the user dictionaries define it, outside this class, as
//   template <class E> class Dictionary<E>::InOrderDictionaryIteratorInterface_ ...
template <class E>
class Dictionary {
public:
  class MiscelaneousDictionaryInfoInterface_;
  class InOrderDictionaryIteratorInterface_;
  class LockingInterface_;
};

template <class E>
class Dictionary<E>::MiscelaneousDictionaryInfoInterface_ : public DictionaryInterface_ {
public:
  virtual uint32_t NumberOfEntries() = 0;
  // The file's length in bytes.
  virtual uint32_t FileSize() = 0;
  virtual bool Modifiable() = 0;
};

// The shared lock of a dictionary's file (user dictionaries), held by every translation job that
// uses the dictionary. The jobs of one process share one slot of the file lock: the first to
// acquire takes it, the last to release gives it back.
template <class E>
class Dictionary<E>::LockingInterface_ : public DictionaryInterface_, public FileRangeLock {
public:
  // The descriptor is the file's, open for writing.
  explicit LockingInterface_(int fileHandle = -1) : FileRangeLock(fileHandle) {}

  // Throws LockAttemptFailed, with the count unchanged, when the first acquire finds all ten
  // slots taken elsewhere.
  void AcquireShared() { EnterShared(); }
  void ReleaseShared() { LeaveShared(); }
};
