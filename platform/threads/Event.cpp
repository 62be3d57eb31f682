// Events as a flag under the shared waiting lock.
#include "platform/threads/Event.h"

#include "platform/threads/KernelObject.h"

#include <new>

namespace platform {

namespace {

// Implements events as a flag that waiting threads test and consume under KernelLock. Setting or
// resetting finds the object by its handle and changes the flag under that same lock.
class EventObject final : public KernelObject {
public:
  EventObject(bool manualReset, bool signalled) : manualReset_(manualReset), signalled_(signalled) {}

  bool IsSignalled() const override { return signalled_; }
  void Consume() override {
    // A satisfied wait clears an auto-reset event before the lock is released, so the next waiter
    // finds it unsignalled.
    if (!manualReset_) signalled_ = false;
  }
  void Set(bool signalled) { signalled_ = signalled; }

private:
  const bool manualReset_;
  bool signalled_;
};

bool ChangeEvent(HANDLE event, bool signalled) {
  {
    std::lock_guard<std::mutex> hold(KernelLock());
    const std::shared_ptr<EventObject> object = FindHandleOfTypeLocked<EventObject>(event);
    if (!object) return false;
    object->Set(signalled);
  }
  // Called after the lock is released. A reset wakes nobody, since clearing a flag cannot satisfy
  // a wait.
  if (signalled) WakeWaiters();
  return true;
}

}  // namespace

HANDLE CreateEventA(void* /*securityAttributes*/, bool manualReset, bool initialState,
                    const char* name) {
  if (name != nullptr) return nullptr;
  try {
    auto object = std::make_shared<EventObject>(manualReset, initialState);
    std::lock_guard<std::mutex> hold(KernelLock());
    return InsertHandleLocked(std::move(object));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

bool SetEvent(HANDLE event) { return ChangeEvent(event, true); }

bool ResetEvent(HANDLE event) { return ChangeEvent(event, false); }

}  // namespace platform
