// Handles of the waitable objects (threads and events): waiting on one or several of them, and
// closing them.
#pragma once

#include <cstdint>

namespace platform {

struct KernelObject;
// Null is never a valid handle. A closed handle stays invalid: it is never given out again.
using HANDLE = KernelObject*;

inline constexpr uint32_t INFINITE = 0xFFFFFFFFu;
inline constexpr uint32_t MAXIMUM_WAIT_OBJECTS = 64;

inline constexpr uint32_t WAIT_OBJECT_0 = 0;
// Never returned here (there are no mutex objects, whose owners could vanish, and no queued
// procedure calls); callers that test for them keep working.
inline constexpr uint32_t WAIT_ABANDONED_0 = 0x80;
inline constexpr uint32_t WAIT_IO_COMPLETION = 0xC0;
inline constexpr uint32_t WAIT_TIMEOUT = 258;
inline constexpr uint32_t WAIT_FAILED = 0xFFFFFFFFu;

// Waits until the object is signalled: WAIT_OBJECT_0, WAIT_TIMEOUT after the milliseconds
// (INFINITE: no limit; 0: only looks), WAIT_FAILED for an invalid handle. Satisfying a wait
// resets an auto-reset event, so it releases one waiter per setting.
uint32_t WaitForSingleObject(HANDLE object, uint32_t milliseconds);

// With waitAll false, waits until any of the objects is signalled and answers WAIT_OBJECT_0 plus
// the index of the first signalled one (only that one is reset when it is an auto-reset event).
// With waitAll true, waits until all of them are signalled at once and answers WAIT_OBJECT_0.
// WAIT_FAILED for a count of 0 or above MAXIMUM_WAIT_OBJECTS, a null array or an invalid handle.
uint32_t WaitForMultipleObjects(uint32_t count, const HANDLE* objects, bool waitAll,
                                uint32_t milliseconds);
// The same; nothing is ever queued to a thread here, so an alertable wait behaves like the plain
// one.
uint32_t WaitForMultipleObjectsEx(uint32_t count, const HANDLE* objects, bool waitAll,
                                  uint32_t milliseconds, bool alertable);

// Gives the handle back. The object lives on while a thread still runs it or a wait holds it.
// A thread closed before it was ever resumed is let go without running its function. False for
// an invalid handle.
bool CloseHandle(HANDLE object);

// Closes its handle on every exit path.
class ScopedHandle {
public:
  ScopedHandle() = default;
  explicit ScopedHandle(HANDLE object) : object_(object) {}
  ~ScopedHandle() { Reset(); }
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;

  HANDLE Get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  void Reset() {
    if (object_ != nullptr) CloseHandle(object_);
    object_ = nullptr;
  }

private:
  HANDLE object_ = nullptr;
};

}  // namespace platform
