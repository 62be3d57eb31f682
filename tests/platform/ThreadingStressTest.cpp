// Many threads setting and waiting on events and posting to queues at once: nothing is lost and
// every wait ends. Short enough for every run; run it under ThreadSanitizer by hand for more.
#include "platform/threads/Event.h"
#include "platform/threads/MessageQueue.h"
#include "platform/threads/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

using namespace platform;

namespace {

constexpr int kPosters = 4;
constexpr int kMessagesEach = 500;
constexpr int kTokens = 2000;

struct Traffic {
  uint32_t loopId = 0;
  HANDLE token = nullptr;  // auto-reset: passed from thread to thread
  std::atomic<int> tokensTaken{0};
  std::atomic<int> tokensGiven{0};
  uint64_t sum = 0;        // the loop's own
  int received = 0;
};

uint32_t CountMessages(void* parameter) {
  auto* traffic = static_cast<Traffic*>(parameter);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    traffic->sum += message.wParam;
    ++traffic->received;
  }
  return 0;
}

uint32_t Post(void* parameter) {
  auto* traffic = static_cast<Traffic*>(parameter);
  for (int i = 1; i <= kMessagesEach; ++i) {
    if (!PostThreadMessageA(traffic->loopId, WM_USER, static_cast<uintptr_t>(i), 0)) return 1;
  }
  return 0;
}

uint32_t PassTokens(void* parameter) {
  auto* traffic = static_cast<Traffic*>(parameter);
  for (;;) {
    if (traffic->tokensTaken.load() >= kTokens) return 0;
    if (WaitForSingleObject(traffic->token, 1) != WAIT_OBJECT_0) continue;
    // Only one thread holds the token at a time; it passes it on.
    if (traffic->tokensTaken.fetch_add(1) + 1 < kTokens) {
      ++traffic->tokensGiven;
      SetEvent(traffic->token);
    }
  }
}

}  // namespace

TEST(ThreadingStress, EventsAndQueuesUnderContention) {
  Traffic traffic;
  ScopedHandle token(CreateEventA(nullptr, /*manualReset=*/false, /*initialState=*/true, nullptr));
  traffic.token = token.Get();
  ScopedHandle loop(CreateThread(nullptr, 0, CountMessages, &traffic, 0, &traffic.loopId));
  ASSERT_TRUE(loop);

  std::vector<HANDLE> workers;
  for (int i = 0; i < kPosters; ++i) {
    workers.push_back(CreateThread(nullptr, 0, Post, &traffic, CREATE_SUSPENDED, nullptr));
    workers.push_back(CreateThread(nullptr, 0, PassTokens, &traffic, CREATE_SUSPENDED, nullptr));
  }
  for (HANDLE worker : workers) ASSERT_NE(worker, nullptr);
  for (HANDLE worker : workers) ResumeThread(worker);
  ASSERT_EQ(WaitForMultipleObjects(static_cast<uint32_t>(workers.size()), workers.data(), true,
                                   INFINITE),
            WAIT_OBJECT_0);
  for (HANDLE worker : workers) {
    uint32_t code = STILL_ACTIVE;
    EXPECT_TRUE(GetExitCodeThread(worker, &code));
    EXPECT_EQ(code, 0u);
    CloseHandle(worker);
  }
  ASSERT_TRUE(PostThreadMessageA(traffic.loopId, WM_QUIT, 0, 0));
  ASSERT_EQ(WaitForSingleObject(loop.Get(), INFINITE), WAIT_OBJECT_0);

  EXPECT_EQ(traffic.received, kPosters * kMessagesEach);
  EXPECT_EQ(traffic.sum, uint64_t{kPosters} * kMessagesEach * (kMessagesEach + 1) / 2);
  EXPECT_GE(traffic.tokensTaken.load(), kTokens);
  EXPECT_EQ(traffic.tokensGiven.load(), kTokens - 1);
}
