// The object of one background translation.
#include "server/translation/background/BackgroundTranslation.h"

#include <array>

#include "platform/activation/InterfaceMarshal.h"
#include "platform/threads/Thread.h"
#include "server/engine/ResultLadder.h"
#include "server/translation/background/BackgroundWorker.h"

using namespace platform;

namespace {

// The worker's stack size as asked of the thread library, which may use its own default.
constexpr std::size_t kWorkerStackSize = 0x10000;

ComPtr<IDispatch> DispatchOf(IUnknown* object) {
  ComPtr<IDispatch> result;
  if (object != nullptr) QueryInterfaceInto(object, IID_IDispatch, result);
  return result;
}

// Marshals object into stream for the worker; a failure ends Start with its HRESULT.
void MarshalForWorker(IDispatch* object, ComPtr<IStream>& stream) {
  const HRESULT result = CoMarshalInterThreadInterfaceInStream(IID_IDispatch, object,
                                                               stream.Receive());
  if (FAILED(result)) throw result;
}

}  // namespace

ComPtr<BackgroundTranslation> BackgroundTranslation::Create() {
  return MakeComObject<BackgroundTranslation>();
}

std::span<const InterfaceMapEntry<BackgroundTranslation>> BackgroundTranslation::InterfaceMap() {
  using Self = BackgroundTranslation;
  // The class inherits IDispatch twice, through both dispatch interfaces, so the map has to pick
  // one: a query for IDispatch gets the IBackgroundTranslation2 side. StartBackground hands out
  // the same side.
  static constexpr std::array<InterfaceMapEntry<Self>, 4> map = {{
      MapInterface<Self, IBackgroundTranslation2>(IID_IBackgroundTranslation2),
      MapInterface<Self, IBackgroundTranslation2>(IID_IDispatch),
      MapInterface<Self, IBackgroundTranslation>(IID_IBackgroundTranslation),
      MapInterface<Self, ISupportErrorInfo>(IID_ISupportErrorInfo),
  }};
  return map;
}

// Takes no lock: it runs when the last reference is gone, so no client call can still be inside
// the object.
BackgroundTranslation::~BackgroundTranslation() {
  // Each job is stopped, then its thread waited for, before the block goes.
  std::vector<std::unique_ptr<BackgroundJob>> jobs = std::move(earlierJobs_);
  if (job_) jobs.push_back(std::move(job_));
  // All jobs are told to stop before the first one is waited for, so they wind down side by side.
  // Stopping and waiting for one at a time would add the waits together.
  for (const std::unique_ptr<BackgroundJob>& job : jobs) job->CancelRunning();
  jobs.clear();
}

// The pointer stays valid after the lock is dropped, because a later Start only moves the job's
// owner into earlierJobs_ and no block is freed before the destructor.
BackgroundJob* BackgroundTranslation::CurrentJob() {
  const std::lock_guard<std::mutex> hold(jobsMutex_);
  return job_.get();
}

HRESULT BackgroundTranslation::Terminate() {
  // Reaches the latest job only; jobs of earlier Starts run on until the object goes. Without a
  // job this is still a success.
  if (BackgroundJob* job = CurrentJob()) job->CancelRunning();
  return S_OK;
}

HRESULT BackgroundTranslation::get_Progress(int32_t* pVal) {
  return RunForResult([&]() -> HRESULT {
    if (pVal == nullptr) return E_POINTER;
    BackgroundJob* job = CurrentJob();
    // Before the first Start there is nothing to measure, which is an answer of -1 and not an
    // error.
    if (job == nullptr) {
      *pVal = -1;
      return S_OK;
    }
    const std::optional<int> progress = job->RunningProgress();
    // A job without a progress value is an error, unlike no job at all, and *pVal is left
    // untouched.
    if (!progress) throw E_INVALIDARG;
    *pVal = *progress;
    return S_OK;
  });
}

HRESULT BackgroundTranslation::get_Running(int32_t* pVal) {
  if (pVal == nullptr) return E_POINTER;
  BackgroundJob* job = CurrentJob();
  *pVal = job != nullptr && job->ThreadRunning() ? 1 : 0;
  return S_OK;
}

HRESULT BackgroundTranslation::Start(IDispatch* TranslationPreferences,
                                     IDispatch* translationSource, IDispatch* translationSink,
                                     IDispatch* translationProgress, IDispatch* errorInterface,
                                     IDispatch* startContext) {
  return RunForResult([&] {
    StartJob(TranslationPreferences, translationSource, translationSink, translationProgress,
             errorInterface, startContext);
  });
}

HRESULT BackgroundTranslation::Start(IUnknown* TranslationPreferences,
                                     IUnknown* translationSource, IUnknown* translationSink,
                                     IUnknown* translationProgress) {
  return RunForResult([&] {
    // These references keep the queried interfaces alive until StartJob has marshalled them; the
    // worker then works with references of its own.
    const ComPtr<IDispatch> preferences = DispatchOf(TranslationPreferences);
    const ComPtr<IDispatch> source = DispatchOf(translationSource);
    const ComPtr<IDispatch> sink = DispatchOf(translationSink);
    const ComPtr<IDispatch> progress = DispatchOf(translationProgress);
    ComPtr<IDispatch> errors;
    {
      // The copy keeps the error object alive if SetErrorInterface replaces it meanwhile. The lock
      // must be dropped before StartJob, which takes the same non-recursive mutex and would
      // otherwise deadlock.
      const std::lock_guard<std::mutex> hold(jobsMutex_);
      errors = errorInterface_;
    }
    StartJob(preferences.Get(), source.Get(), sink.Get(), progress.Get(), errors.Get(), nullptr);
  });
}

void BackgroundTranslation::StartJob(IDispatch* preferences, IDispatch* source, IDispatch* sink,
                                     IDispatch* progress, IDispatch* errorInterface,
                                     IDispatch* startContext) {
  // The block comes before the thread because its address is the thread's argument.
  auto job = std::make_unique<BackgroundJob>();
  if (preferences == nullptr || source == nullptr || sink == nullptr) throw E_INVALIDARG;

  // Created suspended because the worker empties the streams as soon as it runs. Started at once,
  // it could find the preferences stream still empty and give up with E_INVALIDARG.
  job->thread = CreateThread(nullptr, kWorkerStackSize, BackgroundWorkerEntry, job.get(),
                             CREATE_SUSPENDED, nullptr);
  if (job->thread == nullptr) throw E_INVALIDARG;

  // A failure from here on frees the block: its never-resumed thread is let go and the streams
  // made so far are released with their references.
  MarshalForWorker(preferences, job->preferencesStream);
  MarshalForWorker(source, job->sourceStream);
  MarshalForWorker(sink, job->sinkStream);
  // For an optional object that is null the stream stays empty, and the worker then leaves its own
  // pointer null too.
  if (startContext != nullptr) MarshalForWorker(startContext, job->startContextStream);
  if (progress != nullptr) MarshalForWorker(progress, job->progressStream);
  if (errorInterface != nullptr) MarshalForWorker(errorInterface, job->errorInterfaceStream);

  // Held from before the resume until job_ is set, so a client that asks for progress from inside
  // one of the new job's first callbacks waits here and then sees the new job, not the previous
  // one.
  const std::lock_guard<std::mutex> hold(jobsMutex_);
  ResumeThread(job->thread);
  job->resumed = true;
  // The previous job is kept, finished or not, since its worker or a caller of CurrentJob may
  // still be using the block. After three Starts earlierJobs_ holds the first two and job_ the
  // third.
  if (job_) earlierJobs_.push_back(std::move(job_));
  job_ = std::move(job);
}

// No context is handed back: success comes with a null pointer, so callers must test it.
HRESULT BackgroundTranslation::get_TranslationContextResult(IDispatch** resultContext) {
  if (resultContext == nullptr) return E_POINTER;
  *resultContext = nullptr;
  return S_OK;
}

HRESULT BackgroundTranslation::GetErrorInterface(IUnknown** errorInterface) {
  if (errorInterface == nullptr) return E_POINTER;
  // The copy takes a reference under the lock, before SetErrorInterface can release the object,
  // and Detach passes that reference to the caller.
  const std::lock_guard<std::mutex> hold(jobsMutex_);
  *errorInterface = ComPtr<IDispatch>(errorInterface_).Detach();
  return S_OK;
}

HRESULT BackgroundTranslation::SetErrorInterface(IUnknown* errorInterface) {
  ComPtr<IDispatch> next = DispatchOf(errorInterface);
  ComPtr<IDispatch> previous;
  {
    const std::lock_guard<std::mutex> hold(jobsMutex_);
    // The old object is moved out and released only after the lock is gone, because its Release
    // may run client code that calls back into this object. Jobs already started keep the error
    // interface they were given.
    previous = std::move(errorInterface_);
    errorInterface_ = std::move(next);
  }
  return S_OK;
}

HRESULT BackgroundTranslation::InterfaceSupportsErrorInfo(const IID& iid) {
  // Every other interface, IBackgroundTranslation2 included, gets S_FALSE.
  return iid == IID_IBackgroundTranslation ? S_OK : S_FALSE;
}
