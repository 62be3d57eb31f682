// The server's lock count: every live object of the server and every client lock keeps the
// process serving; the last one to go ends it.
#pragma once

#include "platform/AtomicCount.h"

#include <cstdint>
#include <functional>
#include <mutex>

class ServerModule {
public:
  // The process's module.
  static ServerModule& Instance();

  ServerModule() = default;
  ServerModule(const ServerModule&) = delete;
  ServerModule& operator=(const ServerModule&) = delete;

  // Both return the new count. The Unlock that brings the count to 0 runs the last-unlock action.
  int32_t Lock();
  int32_t Unlock();
  int32_t LockCount() const { return lockCount_.load(); }

  // What the server does when its count reaches 0 (stop taking activations and end its message
  // loop). Installed once at start-up; nothing is run while none is installed.
  void SetLastUnlockAction(std::function<void()> action);
  // Runs the last-unlock action when the count is 0: a server that no client holds anything of
  // any more (its last client went before making an object, or was started for a client that
  // never came) ends as the last unlock would have ended it.
  void EndIfUnused();

private:
  platform::AtomicCount lockCount_{0};
  std::mutex actionMutex_;
  std::function<void()> lastUnlockAction_;
};

// Holds one count of the process's module for its own lifetime, as every counted server object
// does from construction to destruction.
class ServerLockHolder {
public:
  ServerLockHolder() { ServerModule::Instance().Lock(); }
  ~ServerLockHolder() { ServerModule::Instance().Unlock(); }
  ServerLockHolder(const ServerLockHolder&) : ServerLockHolder() {}
  ServerLockHolder& operator=(const ServerLockHolder&) { return *this; }
};
