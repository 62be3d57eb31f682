// Thread message queues: posting by thread id, the GetMessageA loop and its end at WM_QUIT.
#include "platform/threads/Event.h"
#include "platform/threads/MessageQueue.h"
#include "platform/threads/Thread.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace platform;

namespace {

// Filled by the loop's thread and read by the test only after that thread has ended, so it needs
// no lock. GetMessageA returns 1, 0 or -1 here, so a last of -2 means that the loop never ran.
struct Loop {
  std::vector<uint32_t> seen;  // the messages the loop took, WM_QUIT excluded
  int32_t last = -2;           // what ended the loop
};

uint32_t RunLoop(void* parameter) {
  auto* loop = static_cast<Loop*>(parameter);
  MSG message;
  // Testing for more than zero ends the loop both on WM_QUIT (0) and on an error (-1); a test for
  // non-zero would spin for ever on an error. The assignment keeps the value that ended it.
  while ((loop->last = GetMessageA(&message, nullptr, 0, 0)) > 0) {
    loop->seen.push_back(message.message);
    DispatchMessageA(&message);
  }
  return 0;
}

}  // namespace

TEST(MessageQueue, QuitFromAnotherThreadEndsTheLoopWithZero) {
  Loop loop;
  uint32_t id = 0;
  ScopedHandle thread(CreateThread(nullptr, 0, RunLoop, &loop, 0, &id));
  ASSERT_TRUE(thread);
  // The posts may arrive before the new thread first calls GetMessageA, so its id must accept
  // messages as soon as CreateThread returns.
  std::thread poster([id] {
    EXPECT_TRUE(PostThreadMessageA(id, WM_USER + 1, 0, 0));
    EXPECT_TRUE(PostThreadMessageA(id, WM_QUIT, 0, 0));
  });
  poster.join();
  EXPECT_EQ(WaitForSingleObject(thread.Get(), INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(loop.last, 0);
  EXPECT_EQ(loop.seen, std::vector<uint32_t>{WM_USER + 1});
}

TEST(MessageQueue, MessagesPostedBeforeTheLoopStartsAreKept) {
  Loop loop;
  uint32_t id = 0;
  // Starting suspended guarantees that all three posts come before the first GetMessageA.
  ScopedHandle thread(CreateThread(nullptr, 0, RunLoop, &loop, CREATE_SUSPENDED, &id));
  ASSERT_TRUE(thread);
  // The shutdown may come before the loop ever runs; it still ends it.
  ASSERT_TRUE(PostThreadMessageA(id, WM_USER, 1, 2));
  ASSERT_TRUE(PostThreadMessageA(id, WM_USER + 2, 0, 0));
  ASSERT_TRUE(PostThreadMessageA(id, WM_QUIT, 0, 0));
  ResumeThread(thread.Get());
  EXPECT_EQ(WaitForSingleObject(thread.Get(), INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(loop.last, 0);
  // Messages come out in posting order. The extra parentheses keep the macro from splitting the
  // list at its comma.
  EXPECT_EQ(loop.seen, (std::vector<uint32_t>{WM_USER, WM_USER + 2}));
}

TEST(MessageQueue, PostingToAnUnknownOrEndedThreadFails) {
  EXPECT_FALSE(PostThreadMessageA(0, WM_QUIT, 0, 0));
  EXPECT_FALSE(PostThreadMessageA(0xFFFFFFF0u, WM_QUIT, 0, 0));
  uint32_t ended = 0;
  // The join ensures that the thread has ended before its id is used.
  std::thread([&] { ended = GetCurrentThreadId(); }).join();
  EXPECT_FALSE(PostThreadMessageA(ended, WM_QUIT, 0, 0));
  uint32_t returned = 0;
  HANDLE thread = CreateThread(nullptr, 0, +[](void*) -> uint32_t { return 0; }, nullptr, 0, &returned);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  EXPECT_FALSE(PostThreadMessageA(returned, WM_QUIT, 0, 0));
}

TEST(MessageQueue, OwnQueueCarriesParametersAndHonoursFilters) {
  const uint32_t me = GetCurrentThreadId();
  ASSERT_TRUE(PostThreadMessageA(me, WM_USER + 5, 11, -3));
  ASSERT_TRUE(PostThreadMessageA(me, WM_USER + 1, 0, 0));
  MSG message;
  // The range takes in WM_USER to WM_USER + 2, so WM_USER + 5 is passed over and stays queued.
  ASSERT_EQ(GetMessageA(&message, nullptr, WM_USER, WM_USER + 2), 1);
  EXPECT_EQ(message.message, WM_USER + 1u);  // the earlier one lies outside the filter
  // A range of 0 to 0 means no filter, so the message skipped above comes out with its parameters
  // intact.
  ASSERT_EQ(GetMessageA(&message, nullptr, 0, 0), 1);
  EXPECT_EQ(message.message, WM_USER + 5u);
  EXPECT_EQ(message.wParam, 11u);
  EXPECT_EQ(message.lParam, -3);
  EXPECT_EQ(message.hwnd, nullptr);
  // The queue is empty by now, so the null pointer must be refused before any waiting starts.
  EXPECT_EQ(GetMessageA(nullptr, nullptr, 0, 0), -1);
}
