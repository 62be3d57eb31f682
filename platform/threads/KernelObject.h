// The shared state behind every handle: one lock and one wake-up for all waitable objects, and
// the table that turns handles into objects. Private to the thread and event implementations.
#pragma once

#include "platform/threads/Handle.h"

#include <condition_variable>
#include <memory>
#include <mutex>

namespace platform {

// Signalled states are read and changed only under KernelLock(); every change that may satisfy
// a wait is followed by WakeWaiters().
struct KernelObject {
  virtual ~KernelObject() = default;
  virtual bool IsSignalled() const = 0;
  // Called when a wait is satisfied by this object (an auto-reset event resets here).
  virtual void Consume() {}
  // Called under the lock when the handle is closed.
  virtual void HandleClosed() {}
};

std::mutex& KernelLock();
std::condition_variable& KernelWakeUp();
inline void WakeWaiters() { KernelWakeUp().notify_all(); }

// Both under KernelLock(). Insert hands out a new handle for the object; Find answers null for a
// handle that is not open.
HANDLE InsertHandleLocked(std::shared_ptr<KernelObject> object);
std::shared_ptr<KernelObject> FindHandleLocked(HANDLE handle);

// The object behind an open handle when it is of type T, else null; under KernelLock().
template <class T>
std::shared_ptr<T> FindHandleOfTypeLocked(HANDLE handle) {
  return std::dynamic_pointer_cast<T>(FindHandleLocked(handle));
}

}  // namespace platform
