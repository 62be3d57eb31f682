// A reader-writer lock between processes over one open file, made of ten one-byte lock slots
// far beyond the file's content: a reader holds one slot, a writer all ten.
#pragma once

#include "platform/CriticalSection.h"

#include <cstdint>

class FileRangeLock;

// The slots could not be taken: all ten are held elsewhere (shared), or another holder exists
// (exclusive).
class LockAttemptFailed {
public:
  explicit LockAttemptFailed(FileRangeLock* lock) : lock_(lock) {}
  FileRangeLock* Lock() const { return lock_; }

private:
  FileRangeLock* lock_;
};

// The four slot operations never wait. They and the holder counts are guarded by Section(),
// which they take themselves (it may be held already: it is recursive). The descriptor belongs
// to the file object that uses the lock and must be open for writing.
class FileRangeLock {
public:
  static constexpr uint32_t kSlotCount = 10;
  // Slot i is the byte at kFirstSlotOffset + i.
  static constexpr uint64_t kFirstSlotOffset = 0xFFFFFFF6u;

  explicit FileRangeLock(int fileHandle = -1) : fileHandle_(fileHandle) {}
  virtual ~FileRangeLock();
  FileRangeLock(const FileRangeLock&) = delete;
  FileRangeLock& operator=(const FileRangeLock&) = delete;

  // Takes the first free slot, then calls OnSharedLocked; if that throws, the slot is given back.
  // Throws LockAttemptFailed when no slot is free.
  void LockShared();
  // Takes the nine slots other than the own one, then calls OnExclusiveLocked; if that throws,
  // they are given back. Throws LockAttemptFailed, holding just the own slot, when any is
  // held elsewhere.
  void UpgradeToExclusive();
  // OnSharedUnlocking, then gives the own slot back.
  void UnlockShared();
  // OnExclusiveUnlocking, then gives the nine other slots back.
  void DowngradeFromExclusive();

  // Holder counting for the threads of one process: the first shared holder takes a slot and
  // the last gives it back; the first exclusive holder (who must hold it shared too) upgrades
  // and the last downgrades. A failed first entry leaves the count as it was.
  void EnterShared();
  void LeaveShared();
  void EnterExclusive();
  void LeaveExclusive();

  int FileHandle() const { return fileHandle_; }
  void SetFileHandle(int fileHandle) { fileHandle_ = fileHandle; }
  uint32_t SharedHolders() const { return sharedHolders_; }
  uint32_t ExclusiveHolders() const { return exclusiveHolders_; }
  uint32_t OwnSlot() const { return ownSlot_; }
  platform::CriticalSection& Section() { return section_; }

protected:
  // Hooks for the file object that uses the lock; each may throw.
  virtual void OnSharedLocked() {}
  virtual void OnExclusiveLocked() {}
  virtual void OnSharedUnlocking() {}
  virtual void OnExclusiveUnlocking() {}

private:
  bool TryLockSlot(uint32_t slot);
  void UnlockSlot(uint32_t slot);
  void UnlockOtherSlots();

  uint32_t sharedHolders_ = 0;
  uint32_t exclusiveHolders_ = 0;
  int fileHandle_;
  uint32_t ownSlot_ = 0;
  platform::CriticalSection section_;
};
