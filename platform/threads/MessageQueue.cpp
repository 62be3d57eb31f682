// Thread message queues, kept in a table by thread id for as long as their thread lives.
#include "platform/threads/MessageQueue.h"

#include "platform/threads/Thread.h"
#include "platform/threads/ThreadQueues.h"
#include "platform/threads/TickCount.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace platform {

namespace {

// The lock guards messages, and arrived is notified after each push. Held by shared_ptr, so a
// reader or poster that has already looked the queue up can go on using it after CloseThreadQueue
// drops the table's reference.
struct ThreadQueue {
  std::mutex lock;
  std::condition_variable arrived;
  std::deque<MSG> messages;
};

// This lock covers only the map, not the queues in it. A thread asleep in GetMessageA waits on its
// own queue's lock, so it does not hold up lookups for other threads.
struct QueueTable {
  std::mutex lock;
  std::unordered_map<uint32_t, std::shared_ptr<ThreadQueue>> queues;
};

// Never destroyed: threads still end, and close their queues, while the process exits.
QueueTable& Queues() {
  static QueueTable* table = new QueueTable;
  return *table;
}

// The shared_ptr is copied while the table is locked, so a concurrent erase cannot free the queue
// between lookup and use.
std::shared_ptr<ThreadQueue> FindQueue(uint32_t threadId) {
  QueueTable& table = Queues();
  std::lock_guard<std::mutex> hold(table.lock);
  const auto found = table.queues.find(threadId);
  return found == table.queues.end() ? nullptr : found->second;
}

// Both bounds are inclusive and WM_QUIT gets no exemption: with 0x400 to 0x4FF, a queued WM_QUIT
// (0x12) is passed over and stays in the queue.
bool Wanted(const MSG& message, uint32_t filterMin, uint32_t filterMax) {
  if (filterMin == 0 && filterMax == 0) return true;
  return message.message >= filterMin && message.message <= filterMax;
}

}  // namespace

void OpenThreadQueue(uint32_t threadId) {
  QueueTable& table = Queues();
  auto queue = std::make_shared<ThreadQueue>();
  std::lock_guard<std::mutex> hold(table.lock);
  table.queues.emplace(threadId, std::move(queue));
}

void CloseThreadQueue(uint32_t threadId) {
  // Declared before the lock guard, so it is destroyed after it: the queue and its messages are
  // freed with the table unlocked.
  std::shared_ptr<ThreadQueue> closed;
  QueueTable& table = Queues();
  std::lock_guard<std::mutex> hold(table.lock);
  const auto found = table.queues.find(threadId);
  // Closing twice is normal: ThreadObject::Run closes the queue, then the thread's ThreadIdentity
  // destructor closes the same id again.
  if (found == table.queues.end()) return;
  closed = std::move(found->second);
  table.queues.erase(found);
}

int32_t GetMessageA(MSG* message, HWND window, uint32_t filterMin, uint32_t filterMax) {
  if (message == nullptr || window != nullptr) return -1;
  // GetCurrentThreadId opens a queue on a thread's first call, so threads not made by CreateThread
  // can read messages too.
  const std::shared_ptr<ThreadQueue> queue = FindQueue(GetCurrentThreadId());
  if (!queue) return -1;
  std::unique_lock<std::mutex> hold(queue->lock);
  for (;;) {
    // Each wake-up rescans from the front, so the oldest wanted message wins, unwanted ones keep
    // their place, and a spurious wake-up merely leads back to waiting.
    for (auto it = queue->messages.begin(); it != queue->messages.end(); ++it) {
      if (!Wanted(*it, filterMin, filterMax)) continue;
      *message = *it;
      queue->messages.erase(it);
      return message->message == WM_QUIT ? 0 : 1;
    }
    queue->arrived.wait(hold);
  }
}

intptr_t DispatchMessageA(const MSG* /*message*/) { return 0; }

bool PostThreadMessageA(uint32_t threadId, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  const std::shared_ptr<ThreadQueue> queue = FindQueue(threadId);
  if (!queue) return false;
  MSG posted;
  posted.message = message;
  posted.wParam = wParam;
  posted.lParam = lParam;
  posted.time = GetTickCount();
  {
    std::lock_guard<std::mutex> hold(queue->lock);
    queue->messages.push_back(posted);
  }
  // Notified after the inner block has released the lock, so the woken reader does not at once
  // block on it.
  queue->arrived.notify_all();
  return true;
}

}  // namespace platform
