// The engine's translation requests.
#include "server/translation/background/SynchronousTranslation.h"

#include "platform/ComPtr.h"
#include "platform/HResult.h"
#include "platform/threads/Event.h"
#include "server/CheckCodePage.h"
#include "server/EngineHResults.h"
#include "server/engine/ResultLadder.h"
#include "server/translation/background/BackgroundTranslation.h"
#include "server/translation/background/InMemoryTranslationEnds.h"

using namespace platform;

namespace TranslationRequests {
namespace {

// The Windows code page for Western European languages, Spanish among them. Every request checks
// it before the engine's preferences are set up.
constexpr uint32_t kCodePage1252 = 1252;

ComPtr<IDispatch> DispatchOf(IUnknown* object) {
  ComPtr<IDispatch> result;
  if (object != nullptr) QueryInterfaceInto(object, IID_IDispatch, result);
  return result;
}

// Starts a new background translation over the engine's preferences; *backgroundTranslation
// receives it only when Start succeeds.
HRESULT StartBackground(EngineRequestContext& engine, IDispatch* source, IDispatch* sink,
                        IDispatch* progress, IDispatch* errorInterface, IDispatch* startContext,
                        IDispatch** backgroundTranslation) {
  // Holds the first reference. If Start fails, leaving this function destroys the object, and the
  // caller's pointer is not written.
  const ComPtr<BackgroundTranslation> translation = BackgroundTranslation::Create();
  const ComPtr<IDispatch> preferences = engine.Preferences();
  // Called through the interface that has the six-argument Start, the one that accepts an error
  // interface and a start context.
  IBackgroundTranslation2& start = *translation.Get();
  const HRESULT result =
      start.Start(preferences.Get(), source, sink, progress, errorInterface, startContext);
  if (FAILED(result)) return result;
  *backgroundTranslation = ComPtr<IDispatch>(static_cast<IBackgroundTranslation2*>(
                                                 translation.Get()))
                               .Detach();
  return S_OK;
}

}  // namespace

HRESULT Translate1(EngineRequestContext& engine, BSTR sourceText, IUnknown* errorInterface,
                   BSTR* translatedText) {
  if (translatedText == nullptr) return E_POINTER;
  // Only a thrown HRESULT keeps its value here; every other failure is E_FAIL.
  try {
    const ComPtr<IDispatch> errors = DispatchOf(errorInterface);
    // Thrown so that the caller sees this exact code, which says the error has been reported.
    // StartTranslation answers the same failed check with E_FAIL.
    if (!CheckCodePage(errorInterface, kCodePage1252)) throw E_ERROR_ALREADY_REPORTED;
    engine.EnsurePreferences(errors.Get());

    const ComPtr<MemoryTranslationSource> source =
        MakeComObject<MemoryTranslationSource>(sourceText);
    const ComPtr<MemoryTranslationSink> sink = MakeComObject<MemoryTranslationSink>();

    // Auto-reset and unsignalled at first: the single Done call releases the single wait below,
    // even if it comes before the wait begins.
    const ScopedHandle done(CreateEventA(nullptr, /*manualReset=*/false, /*initialState=*/false,
                                         nullptr));
    if (!done) return E_FAIL;
    ResetEvent(done.Get());
    // The progress object only borrows the handle, so the event must outlive the worker's call to
    // Done.
    const ComPtr<TranslationEngineProgress> progress =
        MakeComObject<TranslationEngineProgress>(done.Get());

    // Declared last so that it is destroyed first. On each return below, its destructor waits for
    // the worker while the event, the progress object, the sink and the source still exist.
    ComPtr<IDispatch> translation;
    // The fifth argument selects the overload: an IUnknown pointer does not convert to IDispatch,
    // so this is the version that takes an error interface there and not a start context.
    const HRESULT started =
        StartTranslation(engine, static_cast<ITranslationSource*>(source.Get()),
                         static_cast<ITranslationSink*>(sink.Get()),
                         static_cast<ISimpleTranslationProgress*>(progress.Get()), errorInterface,
                         translation.Receive());
    if (FAILED(started)) return started;

    // The worker calls Done after a finished and after a failed job alike.
    const HANDLE handles[] = {done.Get()};
    for (;;) {
      // The wait is alertable, so a queued asynchronous call can end it early with
      // WAIT_IO_COMPLETION. Neither test below matches that value, and the loop waits again.
      const uint32_t waited = WaitForMultipleObjectsEx(1, handles, false, INFINITE, true);
      if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED_0) break;
      if (waited == WAIT_FAILED) return E_FAIL;
    }

    const std::u16string& text = sink->Text();
    // Copied while the sink is at hand and before the output is written, so a failed allocation
    // leaves *translatedText untouched.
    BSTR result = SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()));
    if (result == nullptr) return E_FAIL;
    // The translation goes first: its destruction waits for the worker to let go of the rest.
    translation.Reset();
    *translatedText = result;
    // A job that failed midway ends here as well: its error went to the error interface, if there
    // is one, and the caller gets S_OK with the text written up to that point.
    return S_OK;
  } catch (int32_t thrown) {
    // HRESULTs are thrown as plain 32-bit integers, which this handler catches by that type.
    return thrown;
  } catch (...) {
    return E_FAIL;
  }
}

HRESULT Translate(EngineRequestContext& engine, BSTR sourceText, BSTR* translatedText) {
  // With no error interface, a failure inside the job shows only as missing text.
  return Translate1(engine, sourceText, nullptr, translatedText);
}

HRESULT StartTranslation(EngineRequestContext& engine, IUnknown* translationSource,
                         IUnknown* translationSink, IUnknown* translationProgress,
                         IUnknown* errorInterface, IDispatch** backgroundTranslation) {
  return RunForResult([&]() -> HRESULT {
    if (backgroundTranslation == nullptr) return E_POINTER;
    *backgroundTranslation = nullptr;
    const ComPtr<IDispatch> errors = DispatchOf(errorInterface);
    if (!CheckCodePage(errorInterface, kCodePage1252)) return E_FAIL;
    // Must come before StartBackground, which reads the engine's preferences and passes them to a
    // Start that refuses null.
    engine.EnsurePreferences(errors.Get());
    // An object without IDispatch is not refused here. For the source or sink, Start then answers
    // E_INVALIDARG; for the progress object, the job simply runs without one.
    const ComPtr<IDispatch> progress = DispatchOf(translationProgress);
    const ComPtr<IDispatch> sink = DispatchOf(translationSink);
    const ComPtr<IDispatch> source = DispatchOf(translationSource);
    return StartBackground(engine, source.Get(), sink.Get(), progress.Get(), errors.Get(),
                           nullptr, backgroundTranslation);
  });
}

HRESULT StartTranslation(EngineRequestContext& engine, IDispatch* translationSource,
                         IDispatch* translationSink, IDispatch* translationProgress,
                         IDispatch* startContext, IDispatch** backgroundTranslation) {
  return RunForResult([&]() -> HRESULT {
    if (backgroundTranslation == nullptr) return E_POINTER;
    *backgroundTranslation = nullptr;
    // This overload has no error interface among its arguments, so the engine's own one serves for
    // the check, the preferences and the job.
    const ComPtr<IDispatch> errors = engine.ErrorInterface();
    if (!CheckCodePage(errors.Get(), kCodePage1252)) return E_FAIL;
    engine.EnsurePreferences(errors.Get());
    return StartBackground(engine, translationSource, translationSink, translationProgress,
                           errors.Get(), startContext, backgroundTranslation);
  });
}

}  // namespace TranslationRequests
