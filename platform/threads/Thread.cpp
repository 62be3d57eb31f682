// Threads over std::thread: a suspended thread waits on the shared waiting lock for its resume,
// and one whose handle is closed first leaves without running its function.
#include "platform/threads/Thread.h"

#include "platform/threads/KernelObject.h"
#include "platform/threads/ThreadQueues.h"

#include <unistd.h>

#include <atomic>
#include <new>
#include <thread>

namespace platform {

namespace {

std::atomic<uint32_t> nextThreadId{1};

// The current thread's id, given out on first use; the thread's queue goes with the thread.
struct ThreadIdentity {
  uint32_t id = 0;
  ~ThreadIdentity() {
    if (id != 0) CloseThreadQueue(id);
  }
};

thread_local ThreadIdentity currentThread;

class ThreadObject final : public KernelObject {
public:
  ThreadObject(ThreadStartRoutine start, void* parameter, uint32_t id, bool suspended)
      : start_(start), parameter_(parameter), id_(id), suspendCount_(suspended ? 1 : 0) {}

  bool IsSignalled() const override { return finished_; }
  void HandleClosed() override {
    // Only a thread that was created suspended and never resumed has a count here.
    if (suspendCount_ > 0) abandoned_ = true;
  }

  uint32_t Resume() {
    const uint32_t before = suspendCount_;
    if (suspendCount_ > 0) --suspendCount_;
    return before;
  }
  uint32_t ExitCode() const { return finished_ ? exitCode_ : STILL_ACTIVE; }

  static void Run(const std::shared_ptr<ThreadObject>& self) {
    currentThread.id = self->id_;
    {
      std::unique_lock<std::mutex> hold(KernelLock());
      KernelWakeUp().wait(hold, [&] { return self->suspendCount_ == 0 || self->abandoned_; });
      if (self->abandoned_) {
        CloseThreadQueue(self->id_);
        return;
      }
    }
    const uint32_t code = self->start_(self->parameter_);
    // Closed before the thread counts as ended, so that a post after a wait on it fails.
    CloseThreadQueue(self->id_);
    {
      std::lock_guard<std::mutex> hold(KernelLock());
      self->exitCode_ = code;
      self->finished_ = true;
    }
    WakeWaiters();
  }

private:
  const ThreadStartRoutine start_;
  void* const parameter_;
  const uint32_t id_;
  // Guarded by KernelLock().
  uint32_t suspendCount_;
  bool abandoned_ = false;
  bool finished_ = false;
  uint32_t exitCode_ = STILL_ACTIVE;
};

}  // namespace

HANDLE CreateThread(void* /*securityAttributes*/, std::size_t /*stackSize*/,
                    ThreadStartRoutine start, void* parameter, uint32_t creationFlags,
                    uint32_t* threadId) {
  if (start == nullptr) return nullptr;
  const uint32_t id = nextThreadId.fetch_add(1);
  HANDLE handle = nullptr;
  std::shared_ptr<ThreadObject> thread;
  try {
    thread = std::make_shared<ThreadObject>(start, parameter, id,
                                            (creationFlags & CREATE_SUSPENDED) != 0);
    OpenThreadQueue(id);
    std::lock_guard<std::mutex> hold(KernelLock());
    handle = InsertHandleLocked(thread);
  } catch (const std::bad_alloc&) {
    CloseThreadQueue(id);
    return nullptr;
  }
  try {
    std::thread(&ThreadObject::Run, std::move(thread)).detach();
  } catch (const std::exception&) {
    CloseHandle(handle);
    CloseThreadQueue(id);
    return nullptr;
  }
  if (threadId != nullptr) *threadId = id;
  return handle;
}

uint32_t ResumeThread(HANDLE thread) {
  uint32_t before = 0;
  {
    std::lock_guard<std::mutex> hold(KernelLock());
    const std::shared_ptr<ThreadObject> object = FindHandleOfTypeLocked<ThreadObject>(thread);
    if (!object) return 0xFFFFFFFFu;
    before = object->Resume();
  }
  WakeWaiters();
  return before;
}

bool GetExitCodeThread(HANDLE thread, uint32_t* exitCode) {
  if (exitCode == nullptr) return false;
  std::lock_guard<std::mutex> hold(KernelLock());
  const std::shared_ptr<ThreadObject> object = FindHandleOfTypeLocked<ThreadObject>(thread);
  if (!object) return false;
  *exitCode = object->ExitCode();
  return true;
}

uint32_t GetCurrentThreadId() {
  if (currentThread.id == 0) {
    const uint32_t id = nextThreadId.fetch_add(1);
    OpenThreadQueue(id);
    currentThread.id = id;
  }
  return currentThread.id;
}

uint32_t GetCurrentProcessId() { return static_cast<uint32_t>(::getpid()); }

}  // namespace platform
