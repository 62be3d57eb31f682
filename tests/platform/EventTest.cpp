// Auto-reset and manual-reset events, waits with and without time-outs, and waits on several.
#include "platform/threads/Event.h"
#include "platform/threads/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

using namespace platform;

namespace {

struct Waiter {
  HANDLE event = nullptr;
  std::atomic<int>* woken = nullptr;
};

// Long enough that every waiter still waits when the event is set, also on a loaded machine;
// the waiters that one setting does not release wait this long.
constexpr uint32_t kWaitMs = 2000;

uint32_t WaitForTheEvent(void* parameter) {
  auto* waiter = static_cast<Waiter*>(parameter);
  if (WaitForSingleObject(waiter->event, kWaitMs) == WAIT_OBJECT_0) ++*waiter->woken;
  return 0;
}

// How many of several waiting threads one SetEvent releases.
int WakeCountOfOneSetting(bool manualReset) {
  ScopedHandle event(CreateEventA(nullptr, manualReset, false, nullptr));
  std::atomic<int> woken{0};
  Waiter waiter{event.Get(), &woken};
  std::vector<HANDLE> threads;
  for (int i = 0; i < 3; ++i) threads.push_back(CreateThread(nullptr, 0, WaitForTheEvent, &waiter, 0, nullptr));
  SetEvent(event.Get());
  WaitForMultipleObjects(static_cast<uint32_t>(threads.size()), threads.data(), true, INFINITE);
  for (HANDLE thread : threads) CloseHandle(thread);
  return woken.load();
}

}  // namespace

TEST(Event, SingleWaits) {
  struct Case {
    const char* name;
    bool manualReset;
    bool initial;
    bool setBefore;
    uint32_t first;
    uint32_t second;
  };
  const Case cases[] = {
      {"auto-reset resets after a wait", false, false, true, WAIT_OBJECT_0, WAIT_TIMEOUT},
      {"auto-reset created signalled", false, true, false, WAIT_OBJECT_0, WAIT_TIMEOUT},
      {"manual-reset stays set", true, false, true, WAIT_OBJECT_0, WAIT_OBJECT_0},
      {"unset event times out", true, false, false, WAIT_TIMEOUT, WAIT_TIMEOUT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedHandle event(CreateEventA(nullptr, c.manualReset, c.initial, nullptr));
    ASSERT_TRUE(event);
    if (c.setBefore) {
      EXPECT_TRUE(SetEvent(event.Get()));
    }
    EXPECT_EQ(WaitForSingleObject(event.Get(), 0), c.first);
    EXPECT_EQ(WaitForSingleObject(event.Get(), 2), c.second);
  }
}

TEST(Event, ResetClearsAManualEvent) {
  ScopedHandle event(CreateEventA(nullptr, true, true, nullptr));
  EXPECT_TRUE(ResetEvent(event.Get()));
  EXPECT_EQ(WaitForSingleObject(event.Get(), 0), WAIT_TIMEOUT);
}

TEST(Event, AutoResetReleasesOneWaiterAndManualResetReleasesAll) {
  EXPECT_EQ(WakeCountOfOneSetting(/*manualReset=*/false), 1);
  EXPECT_EQ(WakeCountOfOneSetting(/*manualReset=*/true), 3);
}

TEST(Event, WaitOnSeveral) {
  ScopedHandle a(CreateEventA(nullptr, false, false, nullptr));
  ScopedHandle b(CreateEventA(nullptr, false, false, nullptr));
  ScopedHandle c(CreateEventA(nullptr, true, false, nullptr));
  const HANDLE all[] = {a.Get(), b.Get(), c.Get()};

  EXPECT_EQ(WaitForMultipleObjects(3, all, false, 1), WAIT_TIMEOUT);
  SetEvent(c.Get());
  EXPECT_EQ(WaitForMultipleObjects(3, all, false, 0), WAIT_OBJECT_0 + 2);
  SetEvent(b.Get());
  // The lowest signalled index answers, and only that auto-reset event is consumed.
  EXPECT_EQ(WaitForMultipleObjectsEx(3, all, false, INFINITE, /*alertable=*/true), WAIT_OBJECT_0 + 1);
  EXPECT_EQ(WaitForMultipleObjects(3, all, false, 0), WAIT_OBJECT_0 + 2);

  // Wait-all needs every one at once and then consumes the auto-reset ones.
  EXPECT_EQ(WaitForMultipleObjects(3, all, true, 1), WAIT_TIMEOUT);
  SetEvent(a.Get());
  SetEvent(b.Get());
  EXPECT_EQ(WaitForMultipleObjects(3, all, true, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(a.Get(), 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(c.Get(), 0), WAIT_OBJECT_0);

  EXPECT_EQ(WaitForMultipleObjects(0, all, false, 0), WAIT_FAILED);
  EXPECT_EQ(WaitForMultipleObjects(1, nullptr, false, 0), WAIT_FAILED);
  EXPECT_EQ(CreateEventA(nullptr, true, false, "named"), nullptr);
}

TEST(Event, WaitOnAThreadAndAnEvent) {
  ScopedHandle event(CreateEventA(nullptr, true, false, nullptr));
  ScopedHandle thread(CreateThread(
      nullptr, 0, +[](void*) -> uint32_t { return 7; }, nullptr, 0, nullptr));
  const HANDLE both[] = {event.Get(), thread.Get()};
  EXPECT_EQ(WaitForMultipleObjects(2, both, false, INFINITE), WAIT_OBJECT_0 + 1);
}
