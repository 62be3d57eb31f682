// A pool that grows while every thread is busy. The pool is never destroyed: its threads are
// detached, and one may still be leaving while the process exits.
#include "platform/remoting/CallExecutor.h"

#include "platform/Com.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace platform::remoting {

namespace {

// An idle thread leaves after this long without work.
constexpr auto kIdleLifetime = std::chrono::seconds(20);
// Beyond this many threads, tasks wait for a free one instead.
constexpr std::size_t kMaximumThreads = 1024;

class Pool {
public:
  void Submit(std::function<void()> task) {
    bool startThread = false;
    {
      std::lock_guard<std::mutex> hold(lock_);
      tasks_.push_back(std::move(task));
      if (idle_ >= tasks_.size() || threads_ >= kMaximumThreads) {
        wake_.notify_one();
      } else {
        ++threads_;
        startThread = true;
      }
    }
    if (startThread) Start();
  }

  std::size_t Threads() {
    std::lock_guard<std::mutex> hold(lock_);
    return threads_;
  }

private:
  void Start() {
    try {
      std::thread([this] { Work(); }).detach();
    } catch (const std::system_error&) {
      // No new thread: the tasks wait for one that is running.
      std::lock_guard<std::mutex> hold(lock_);
      --threads_;
    }
  }

  void Work() {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
      if (tasks_.empty()) {
        ++idle_;
        const bool woken = wake_.wait_for(hold, kIdleLifetime, [this] { return !tasks_.empty(); });
        --idle_;
        if (!woken) break;
      }
      std::function<void()> task = std::move(tasks_.front());
      tasks_.pop_front();
      // One thread always waits for the next call, so that it never waits for a thread to be
      // made, not even for the call a task may itself be waiting for.
      const bool startSpare = idle_ == 0 && threads_ < kMaximumThreads;
      if (startSpare) ++threads_;
      hold.unlock();
      if (startSpare) Start();
      task();
      task = nullptr;  // what the task holds goes before the thread waits again
      hold.lock();
    }
    --threads_;
    hold.unlock();
    CoUninitialize();
  }

  std::mutex lock_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  std::size_t threads_ = 0;
  std::size_t idle_ = 0;
};

Pool& ThePool() {
  static Pool* pool = new Pool;
  return *pool;
}

}  // namespace

void RunIncomingCall(std::function<void()> task) { ThePool().Submit(std::move(task)); }

std::size_t IncomingCallThreads() { return ThePool().Threads(); }

}  // namespace platform::remoting
