// The lock count of the server module.
#include "server/ServerModule.h"

#include <cassert>
#include <utility>

// Keeps one process-wide module, made on first call, whose atomic count runs the installed action
// on falling to zero.
ServerModule& ServerModule::Instance() {
  static ServerModule module;
  return module;
}

int32_t ServerModule::Lock() { return platform::InterlockedIncrement(lockCount_); }

int32_t ServerModule::Unlock() {
  const int32_t left = platform::InterlockedDecrement(lockCount_);
  assert(left >= 0 && "an Unlock without its Lock");
  if (left == 0) {
    std::function<void()> action;
    {
      // The action is copied under the mutex but run after its release, so an action that calls
      // SetLastUnlockAction does not deadlock on this non-recursive mutex.
      std::lock_guard<std::mutex> hold(actionMutex_);
      action = lastUnlockAction_;
    }
    if (action) action();
  }
  return left;
}

void ServerModule::SetLastUnlockAction(std::function<void()> action) {
  std::lock_guard<std::mutex> hold(actionMutex_);
  lastUnlockAction_ = std::move(action);
}

void ServerModule::EndIfUnused() {
  if (lockCount_.load() != 0) return;
  std::function<void()> action;
  {
    std::lock_guard<std::mutex> hold(actionMutex_);
    action = lastUnlockAction_;
  }
  if (action) action();
}
