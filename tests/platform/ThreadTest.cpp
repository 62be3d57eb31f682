// Threads created suspended, their exit codes and ids, and the waits on them.
#include "platform/threads/Event.h"
#include "platform/threads/MessageQueue.h"
#include "platform/threads/Thread.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace platform;

namespace {

struct Job {
  std::atomic<int> runs{0};
  HANDLE release = nullptr;  // the thread waits on it before it returns, when set
  uint32_t seenId = 0;
};

uint32_t RunJob(void* parameter) {
  auto* job = static_cast<Job*>(parameter);
  job->seenId = GetCurrentThreadId();
  ++job->runs;
  if (job->release != nullptr) WaitForSingleObject(job->release, INFINITE);
  return 42;
}

}  // namespace

TEST(Thread, SuspendedThreadRunsOnlyAfterResumeAndReportsStillActiveUntilItReturns) {
  Job job;
  ScopedHandle release(CreateEventA(nullptr, /*manualReset=*/true, /*initialState=*/false, nullptr));
  job.release = release.Get();
  uint32_t id = 0;
  ScopedHandle thread(CreateThread(nullptr, 0x10000, RunJob, &job, CREATE_SUSPENDED, &id));
  ASSERT_TRUE(thread);
  EXPECT_NE(id, 0u);

  EXPECT_EQ(WaitForSingleObject(thread.Get(), 5), WAIT_TIMEOUT);
  EXPECT_EQ(job.runs.load(), 0);
  uint32_t code = 0;
  ASSERT_TRUE(GetExitCodeThread(thread.Get(), &code));
  EXPECT_EQ(code, STILL_ACTIVE);

  EXPECT_EQ(ResumeThread(thread.Get()), 1u);
  EXPECT_EQ(ResumeThread(thread.Get()), 0u);  // already running
  while (job.runs.load() == 0) std::this_thread::yield();
  ASSERT_TRUE(GetExitCodeThread(thread.Get(), &code));
  EXPECT_EQ(code, STILL_ACTIVE);  // blocked on the event, not yet returned

  SetEvent(release.Get());
  EXPECT_EQ(WaitForSingleObject(thread.Get(), INFINITE), WAIT_OBJECT_0);
  ASSERT_TRUE(GetExitCodeThread(thread.Get(), &code));
  EXPECT_EQ(code, 42u);
  EXPECT_EQ(job.runs.load(), 1);
  EXPECT_EQ(job.seenId, id);  // the id given at creation is the thread's own
}

TEST(Thread, ThreadClosedBeforeResumeNeverRunsItsFunction) {
  Job job;
  uint32_t id = 0;
  HANDLE thread = CreateThread(nullptr, 0, RunJob, &job, CREATE_SUSPENDED, &id);
  ASSERT_NE(thread, nullptr);
  EXPECT_TRUE(CloseHandle(thread));
  // The parked thread leaves; its queue goes with it, so a post stops finding it.
  for (int i = 0; i < 2000 && PostThreadMessageA(id, WM_USER, 0, 0); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FALSE(PostThreadMessageA(id, WM_USER, 0, 0));
  EXPECT_EQ(job.runs.load(), 0);
}

TEST(Thread, InvalidHandlesAndArgumentsFail) {
  EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
  uint32_t code = 0;
  EXPECT_FALSE(GetExitCodeThread(nullptr, &code));
  EXPECT_EQ(ResumeThread(nullptr), 0xFFFFFFFFu);
  EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);

  // An event is no thread, and a closed handle is no handle at all.
  HANDLE event = CreateEventA(nullptr, true, false, nullptr);
  EXPECT_FALSE(GetExitCodeThread(event, &code));
  EXPECT_EQ(ResumeThread(event), 0xFFFFFFFFu);
  EXPECT_TRUE(CloseHandle(event));
  EXPECT_FALSE(CloseHandle(event));
  EXPECT_FALSE(SetEvent(event));
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_FAILED);
}

TEST(Thread, EveryThreadHasItsOwnStableId) {
  const uint32_t mine = GetCurrentThreadId();
  EXPECT_NE(mine, 0u);
  EXPECT_EQ(GetCurrentThreadId(), mine);
  uint32_t other = 0;
  std::thread([&] { other = GetCurrentThreadId(); }).join();
  EXPECT_NE(other, 0u);
  EXPECT_NE(other, mine);
  EXPECT_EQ(GetCurrentProcessId(), static_cast<uint32_t>(::getpid()));
}
