// An event that stays signalled until it is reset, and releases every waiter while it is.
#pragma once

#include <condition_variable>
#include <mutex>

namespace platform {

class ManualResetEvent {
public:
  explicit ManualResetEvent(bool signalled) : signalled_(signalled) {}
  ManualResetEvent(const ManualResetEvent&) = delete;
  ManualResetEvent& operator=(const ManualResetEvent&) = delete;

  void Set() {
    {
      std::lock_guard<std::mutex> hold(mutex_);
      signalled_ = true;
    }
    changed_.notify_all();
  }
  void Reset() {
    std::lock_guard<std::mutex> hold(mutex_);
    signalled_ = false;
  }
  // Returns at once while the event is signalled; otherwise waits, without a time limit, until
  // it is set.
  void Wait() {
    std::unique_lock<std::mutex> hold(mutex_);
    changed_.wait(hold, [this] { return signalled_; });
  }
  bool IsSet() {
    std::lock_guard<std::mutex> hold(mutex_);
    return signalled_;
  }

private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool signalled_;
};

}  // namespace platform
