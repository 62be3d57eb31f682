// The worker thread of a background translation.
#include "server/translation/background/BackgroundWorker.h"

#include <memory>
#include <vector>

#include "core/system/CoInitializeExCompat.h"
#include "core/records/DecorePrefs.h"
#include "platform/activation/InterfaceMarshal.h"
#include "server/DictionaryLockSet.h"
#include "server/GateHolder.h"
#include "server/ISimpleTranslationProgress.h"
#include "server/engine/LocalPreferences.h"
#include "server/engine/ReportLadder.h"
#include "server/translation/background/BackgroundJob.h"
#include "server/translation/background/BackgroundTranslation.h"
#include "server/translation/background/JobTranslatorChoice.h"
#include "server/translation/jobs/QBEJBTranslator.h"

using namespace platform;

namespace {

// Takes the object out of its stream (which the call releases); an empty stream leaves it null.
void TakeFromStream(ComPtr<IStream>& stream, ComPtr<IDispatch>& object) {
  if (!stream) return;
  void* taken = nullptr;
  const HRESULT result = CoGetInterfaceAndReleaseStream(stream.Detach(), IID_IDispatch, &taken);
  if (FAILED(result)) throw result;
  object = ComPtr<IDispatch>::Adopt(static_cast<IDispatch*>(taken));
}

void TellDone(IDispatch* progress) {
  if (progress == nullptr) return;
  try {
    ComPtr<ISimpleTranslationProgress> done;
    if (SUCCEEDED(QueryInterfaceInto(progress, IID_ISimpleTranslationProgress, done))) {
      done->Done(1);
    }
  } catch (...) {
    // The client learns nothing more; the job is over either way.
  }
}

}  // namespace

uint32_t BackgroundWorkerEntry(void* job) {
  BackgroundWorkerMain(*static_cast<BackgroundJob*>(job));
  return 0;
}

void BackgroundWorkerMain(BackgroundJob& job) {
  bool joined = false;
  try {
    joined = SUCCEEDED(CoInitializeExCompat(nullptr, COINIT_MULTITHREADED));
    TakeFromStream(job.preferencesStream, job.preferences);
    TakeFromStream(job.sourceStream, job.source);
    TakeFromStream(job.sinkStream, job.sink);
    TakeFromStream(job.startContextStream, job.startContext);
    TakeFromStream(job.progressStream, job.progress);
    TakeFromStream(job.errorInterfaceStream, job.errorInterface);
    if (!job.preferences || !job.source || !job.sink) throw E_INVALIDARG;
    BackgroundTranslation::RunReported(job);
  } catch (...) {
    // Reported already where it could be; the client hears of the end through Done.
  }
  TellDone(job.progress.Get());
  job.preferences.Reset();
  job.source.Reset();
  job.sink.Reset();
  job.startContext.Reset();
  job.progress.Reset();
  job.errorInterface.Reset();
  if (joined) CoUninitialize();
}

void BackgroundTranslation::RunReported(BackgroundJob& job) {
  ::RunReported(job.errorInterface.Get(), [&] { RunBackgroundTranslation(job); });
}

void RunBackgroundTranslation(BackgroundJob& job) {
  LocalPreferences preferences(job.preferences.Get(), job.errorInterface.Get(),
                               /*allowNoSystemDictionary=*/false);
  const DecorePrefs settings = preferences.CopyDecorePrefs();

  // Lock order: the usage gate, the dictionaries' file locks, then (per token, in the sink end)
  // the core lock. They are given back in the reverse order.
  std::vector<DictionaryLockSet::LockingInterface*> locks;
  const GateHolder gate;
  for (const Dictionary_EX& dictionary : settings.dictionaries) {
    if (DictionaryLockSet::LockingInterface* lock = dictionary.GetLockingInterface()) {
      locks.push_back(lock);
    }
  }
  const DictionaryLockSet fileLocks(locks);

  const std::unique_ptr<QBEJBTranslator> translator = MakeJobTranslator(
      preferences,
      JobClientObjects{job.preferences.Get(), job.source.Get(), job.sink.Get(),
                       job.progress.Get(), job.errorInterface.Get(), job.startContext.Get()},
      settings);
  const RunningTranslatorScope running(job, *translator);
  translator->Run();
}
