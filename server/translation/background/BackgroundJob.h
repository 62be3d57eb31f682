// The block of one background translation job: what Start hands over to the worker thread and
// what the worker and the object share while the job runs.
#pragma once

#include <mutex>
#include <optional>

#include "platform/Com.h"
#include "platform/ComPtr.h"
#include "platform/storage/Stream.h"
#include "platform/threads/Handle.h"

class QBEJBTranslator;

struct BackgroundJob {
  BackgroundJob() = default;
  // Releases whatever the worker left behind (normally nothing) and closes the thread handle.
  ~BackgroundJob();
  BackgroundJob(const BackgroundJob&) = delete;
  BackgroundJob& operator=(const BackgroundJob&) = delete;

  // The job translator while the worker runs it. The worker sets and clears it under
  // translatorMutex, and clears it before it destroys the translator, so a caller holding the
  // mutex never reaches a translator being destroyed.
  std::mutex translatorMutex;
  QBEJBTranslator* runningTranslator = nullptr;

  // Filled by Start for the worker, taken (and so emptied) by the worker; the last three only
  // when their object was given.
  platform::ComPtr<platform::IStream> preferencesStream;
  platform::ComPtr<platform::IStream> sourceStream;
  platform::ComPtr<platform::IStream> sinkStream;
  platform::ComPtr<platform::IStream> startContextStream;
  platform::ComPtr<platform::IStream> progressStream;
  platform::ComPtr<platform::IStream> errorInterfaceStream;

  platform::HANDLE thread = nullptr;
  // Set once Start has resumed the thread; a thread never resumed is never waited for.
  bool resumed = false;

  // The worker's own pointers to the client objects, filled when it takes them over and cleared
  // at its end.
  platform::ComPtr<platform::IDispatch> preferences;
  platform::ComPtr<platform::IDispatch> source;
  platform::ComPtr<platform::IDispatch> sink;
  platform::ComPtr<platform::IDispatch> startContext;
  platform::ComPtr<platform::IDispatch> progress;
  platform::ComPtr<platform::IDispatch> errorInterface;

  // Any thread: cancels the running translator, if there is one.
  void CancelRunning();
  // Any thread: the running translator's progress, or nothing when none runs.
  std::optional<int> RunningProgress();
  // Whether the worker thread has not yet ended.
  bool ThreadRunning() const;
  // Waits for the worker thread to end (or lets go a thread that was never resumed) and closes
  // its handle.
  void EndThread();
};

// Makes runningTranslator point at a translator for the scope's lifetime.
class RunningTranslatorScope {
public:
  RunningTranslatorScope(BackgroundJob& job, QBEJBTranslator& translator);
  ~RunningTranslatorScope();
  RunningTranslatorScope(const RunningTranslatorScope&) = delete;
  RunningTranslatorScope& operator=(const RunningTranslatorScope&) = delete;

private:
  BackgroundJob& job_;
};
