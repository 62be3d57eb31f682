// Slot taking and releasing over the platform's byte-range locks.
#include "core/files/FileRangeLock.h"

#include "platform/ByteRangeLock.h"

#include <cassert>

namespace {

// Builds a lock between processes from single-byte range locks, with holder counts on top for the
// threads of one process. The Enter and Leave methods change the counts and touch the slots only
// when a count leaves or returns to zero. They call the slot operations with the section already
// held, which works because it is recursive.
constexpr uint64_t kSlotLength = 1;

}  // namespace

FileRangeLock::~FileRangeLock() = default;

bool FileRangeLock::TryLockSlot(uint32_t slot) {
  return platform::LockFileRange(fileHandle_, kFirstSlotOffset + slot, kSlotLength);
}

void FileRangeLock::UnlockSlot(uint32_t slot) {
  platform::UnlockFileRange(fileHandle_, kFirstSlotOffset + slot, kSlotLength);
}

// Covers all the other slots whatever was taken, so a partly finished upgrade needs no record of
// how far it got.
void FileRangeLock::UnlockOtherSlots() {
  for (uint32_t slot = 0; slot < kSlotCount; ++slot) {
    if (slot != ownSlot_) UnlockSlot(slot);
  }
}

void FileRangeLock::LockShared() {
  platform::CriticalSectionHolder hold(section_);
  for (uint32_t slot = 0; slot < kSlotCount; ++slot) {
    if (!TryLockSlot(slot)) continue;
    // Set before the hook runs, so that OwnSlot() is already right inside it.
    ownSlot_ = slot;
    try {
      OnSharedLocked();
    } catch (...) {
      UnlockSlot(slot);
      throw;
    }
    return;
  }
  throw LockAttemptFailed(this);
}

void FileRangeLock::UpgradeToExclusive() {
  platform::CriticalSectionHolder hold(section_);
  for (uint32_t slot = 0; slot < kSlotCount; ++slot) {
    // The own slot is already held and is passed over. If this lock has slot 0 and another process
    // has slot 1, the attempt on slot 1 fails and the upgrade ends with slot 0 still held.
    if (slot == ownSlot_ || TryLockSlot(slot)) continue;
    UnlockOtherSlots();
    throw LockAttemptFailed(this);
  }
  try {
    OnExclusiveLocked();
  } catch (...) {
    UnlockOtherSlots();
    throw;
  }
}

void FileRangeLock::UnlockShared() {
  platform::CriticalSectionHolder hold(section_);
  // The hook runs while the slot is still held, so its work is done under the lock.
  OnSharedUnlocking();
  UnlockSlot(ownSlot_);
}

void FileRangeLock::DowngradeFromExclusive() {
  platform::CriticalSectionHolder hold(section_);
  OnExclusiveUnlocking();
  UnlockOtherSlots();
}

void FileRangeLock::EnterShared() {
  platform::CriticalSectionHolder hold(section_);
  // The count goes up before the slot is taken, so the hook sees itself counted; the catch below
  // undoes this.
  if (++sharedHolders_ != 1) return;
  try {
    LockShared();
  } catch (...) {
    --sharedHolders_;
    throw;
  }
}

void FileRangeLock::LeaveShared() {
  platform::CriticalSectionHolder hold(section_);
  assert(sharedHolders_ > 0 && "LeaveShared without EnterShared");
  // Where assert is compiled out, this keeps the unsigned count from wrapping below zero.
  if (sharedHolders_ == 0) return;
  if (--sharedHolders_ == 0) UnlockShared();
}

void FileRangeLock::EnterExclusive() {
  platform::CriticalSectionHolder hold(section_);
  assert(sharedHolders_ > 0 && "an exclusive holder must hold the lock shared first");
  if (++exclusiveHolders_ != 1) return;
  try {
    UpgradeToExclusive();
  } catch (...) {
    --exclusiveHolders_;
    throw;
  }
}

void FileRangeLock::LeaveExclusive() {
  platform::CriticalSectionHolder hold(section_);
  assert(exclusiveHolders_ > 0 && "LeaveExclusive without EnterExclusive");
  if (exclusiveHolders_ == 0) return;
  if (--exclusiveHolders_ == 0) DowngradeFromExclusive();
}
