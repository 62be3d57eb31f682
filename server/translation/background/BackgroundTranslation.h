// The object through which a client runs one translation job in the background.
#pragma once

#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "platform/ComObject.h"
#include "platform/ErrorInfo.h"
#include "server/My_IDispatchImpl.h"
#include "server/ServerModule.h"
#include "server/translation/background/BackgroundJob.h"
#include "server/typelib/IBackgroundTranslation.h"

// Start hands the client objects to a new worker thread and returns at once; the object answers
// how far the job has come and whether its thread still runs, and stops it on request. A live
// object keeps the server running. Destroying it stops the job and waits for its thread.
//
// Made by the engine (it is no registered class). Its methods may be called from any thread,
// concurrently with the worker.
class BackgroundTranslation final
    : public platform::ComObject<BackgroundTranslation,
                                 My_IDispatchImpl<IBackgroundTranslation2>,
                                 My_IDispatchImpl<IBackgroundTranslation>,
                                 platform::ISupportErrorInfo> {
public:
  BackgroundTranslation() = default;

  // A new object with one reference. Throws std::bad_alloc.
  static platform::ComPtr<BackgroundTranslation> Create();

  static std::span<const platform::InterfaceMapEntry<BackgroundTranslation>> InterfaceMap();

  // Both interfaces.
  platform::HRESULT Terminate() override;
  platform::HRESULT get_Progress(int32_t* pVal) override;
  platform::HRESULT get_Running(int32_t* pVal) override;

  // IBackgroundTranslation2. The preferences, source and sink are required (E_INVALIDARG).
  platform::HRESULT Start(platform::IDispatch* TranslationPreferences,
                          platform::IDispatch* translationSource,
                          platform::IDispatch* translationSink,
                          platform::IDispatch* translationProgress,
                          platform::IDispatch* errorInterface,
                          platform::IDispatch* startContext) override;
  platform::HRESULT get_TranslationContextResult(platform::IDispatch** resultContext) override;

  // IBackgroundTranslation: the job reports to the error interface set on the object.
  platform::HRESULT Start(platform::IUnknown* TranslationPreferences,
                          platform::IUnknown* translationSource,
                          platform::IUnknown* translationSink,
                          platform::IUnknown* translationProgress) override;
  platform::HRESULT GetErrorInterface(platform::IUnknown** errorInterface) override;
  platform::HRESULT SetErrorInterface(platform::IUnknown* errorInterface) override;

  platform::HRESULT InterfaceSupportsErrorInfo(const platform::IID& iid) override;

  // The worker's body inside the report ladder: a failure is reported to the job's error
  // interface, then thrown on.
  static void RunReported(BackgroundJob& job);

private:
  ~BackgroundTranslation() override;

  // Makes the job block and its suspended thread, marshals the objects for it and resumes it.
  void StartJob(platform::IDispatch* preferences, platform::IDispatch* source,
                platform::IDispatch* sink, platform::IDispatch* progress,
                platform::IDispatch* errorInterface, platform::IDispatch* startContext);
  // The job that the queries answer about (null before the first Start).
  BackgroundJob* CurrentJob();

  // Released last, after the module's count.
  platform::ComPtr<platform::IDispatch> errorInterface_;
  ServerLockHolder moduleLock_;

  std::mutex jobsMutex_;
  std::unique_ptr<BackgroundJob> job_;
  // Jobs of earlier Starts on this object: they run on untracked, but are still stopped and
  // waited for when the object goes.
  std::vector<std::unique_ptr<BackgroundJob>> earlierJobs_;
};
