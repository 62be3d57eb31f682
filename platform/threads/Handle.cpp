// One lock and one condition variable serve every wait: the server has few threads and events,
// and a single lock makes waiting on several objects at once simple and exact.
#include "platform/threads/Handle.h"

#include "platform/threads/KernelObject.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace platform {

namespace {

struct HandleTable {
  std::unordered_map<uintptr_t, std::shared_ptr<KernelObject>> open;
  // Handle values count up and are never reused, so a closed handle cannot reach a newer object.
  uintptr_t next = 1;
};

// Never destroyed: threads that outlive main may still wait or finish during exit.
HandleTable& Table() {
  static HandleTable* table = new HandleTable;
  return *table;
}

bool AllSignalled(const std::vector<std::shared_ptr<KernelObject>>& objects) {
  for (const auto& object : objects) {
    if (!object->IsSignalled()) return false;
  }
  return true;
}

// The answer when the wait is satisfied now, else nothing; consumes what satisfied it.
std::optional<uint32_t> TrySatisfy(const std::vector<std::shared_ptr<KernelObject>>& objects,
                                   bool waitAll) {
  if (waitAll) {
    if (!AllSignalled(objects)) return std::nullopt;
    for (const auto& object : objects) object->Consume();
    return WAIT_OBJECT_0;
  }
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (objects[i]->IsSignalled()) {
      objects[i]->Consume();
      return WAIT_OBJECT_0 + static_cast<uint32_t>(i);
    }
  }
  return std::nullopt;
}

}  // namespace

std::mutex& KernelLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}

std::condition_variable& KernelWakeUp() {
  static std::condition_variable* wakeUp = new std::condition_variable;
  return *wakeUp;
}

HANDLE InsertHandleLocked(std::shared_ptr<KernelObject> object) {
  HandleTable& table = Table();
  const uintptr_t value = table.next++;
  table.open.emplace(value, std::move(object));
  return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> FindHandleLocked(HANDLE handle) {
  HandleTable& table = Table();
  const auto found = table.open.find(reinterpret_cast<uintptr_t>(handle));
  return found == table.open.end() ? nullptr : found->second;
}

uint32_t WaitForSingleObject(HANDLE object, uint32_t milliseconds) {
  return WaitForMultipleObjects(1, &object, false, milliseconds);
}

uint32_t WaitForMultipleObjects(uint32_t count, const HANDLE* objects, bool waitAll,
                                uint32_t milliseconds) {
  if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || objects == nullptr) return WAIT_FAILED;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  std::unique_lock<std::mutex> hold(KernelLock());
  // The wait keeps its objects alive even when another thread closes their handles meanwhile.
  std::vector<std::shared_ptr<KernelObject>> waited;
  waited.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    std::shared_ptr<KernelObject> object = FindHandleLocked(objects[i]);
    if (!object) return WAIT_FAILED;
    waited.push_back(std::move(object));
  }
  for (;;) {
    if (const std::optional<uint32_t> answer = TrySatisfy(waited, waitAll)) return *answer;
    if (milliseconds == 0) return WAIT_TIMEOUT;
    if (milliseconds == INFINITE) {
      KernelWakeUp().wait(hold);
    } else if (KernelWakeUp().wait_until(hold, deadline) == std::cv_status::timeout) {
      const std::optional<uint32_t> last = TrySatisfy(waited, waitAll);
      return last ? *last : WAIT_TIMEOUT;
    }
  }
}

uint32_t WaitForMultipleObjectsEx(uint32_t count, const HANDLE* objects, bool waitAll,
                                  uint32_t milliseconds, bool /*alertable*/) {
  return WaitForMultipleObjects(count, objects, waitAll, milliseconds);
}

bool CloseHandle(HANDLE object) {
  std::shared_ptr<KernelObject> closed;
  {
    std::lock_guard<std::mutex> hold(KernelLock());
    HandleTable& table = Table();
    const auto found = table.open.find(reinterpret_cast<uintptr_t>(object));
    if (found == table.open.end()) return false;
    closed = std::move(found->second);
    table.open.erase(found);
    closed->HandleClosed();
  }
  WakeWaiters();
  return true;
}

}  // namespace platform
