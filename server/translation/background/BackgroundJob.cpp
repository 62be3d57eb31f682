// The block of one background translation job.
#include "server/translation/background/BackgroundJob.h"

#include "platform/threads/Thread.h"
#include "server/translation/jobs/QBEJBTranslator.h"

using namespace platform;

BackgroundJob::~BackgroundJob() { EndThread(); }

void BackgroundJob::CancelRunning() {
  const std::lock_guard<std::mutex> hold(translatorMutex);
  if (runningTranslator != nullptr) runningTranslator->Cancel();
}

std::optional<int> BackgroundJob::RunningProgress() {
  const std::lock_guard<std::mutex> hold(translatorMutex);
  if (runningTranslator == nullptr) return std::nullopt;
  return runningTranslator->Progress();
}

bool BackgroundJob::ThreadRunning() const {
  // A code that cannot be read counts as still running.
  uint32_t code = STILL_ACTIVE;
  GetExitCodeThread(thread, &code);
  return code == STILL_ACTIVE;
}

void BackgroundJob::EndThread() {
  if (thread == nullptr) return;
  // A thread that never ran is let go by closing it.
  if (resumed) WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  thread = nullptr;
}

RunningTranslatorScope::RunningTranslatorScope(BackgroundJob& job, QBEJBTranslator& translator)
    : job_(job) {
  const std::lock_guard<std::mutex> hold(job_.translatorMutex);
  job_.runningTranslator = &translator;
}

RunningTranslatorScope::~RunningTranslatorScope() {
  const std::lock_guard<std::mutex> hold(job_.translatorMutex);
  job_.runningTranslator = nullptr;
}
