// The alternate-translation requests.
#include "server/translation/alternates/AlternateTranslationRequest.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/ComPtr.h"
#include "platform/CriticalSection.h"
#include "platform/HResult.h"
#include "server/DictionaryLockSet.h"
#include "server/GateHolder.h"
#include "server/TranslationCoreLock.h"
#include "server/engine/LocalPreferences.h"
#include "server/engine/ReportLadder.h"
#include "server/engine/ResultLadder.h"
#include "server/translation/jobs/QBEJBTranslator.h"
#include "server/translation/jobs/SGMLQBEJBTranslator.h"
#include "server/translation/StringArrayContext.h"
#include "server/translation/requests/RequestPreferences.h"

using namespace platform;

namespace {

// The chain's run holds the core lock. Making the chain asks the client's objects what they
// offer and reads the start context, and the ends of the chain call the client with the lock
// set aside, so a client slow to answer holds up no other job.
void RunUnderCoreLock(BasicTranslator& chain) {
  // Held until this function returns or throws, so the chain is built before the lock is taken and
  // destroyed after it is released.
  const CriticalSectionHolder core(TranslationCoreLock());
  chain.ApplySettingsAndRun();
}

// The order of the locals matters: they are destroyed in reverse, so the chain goes first, then
// the dictionary locks, then the gate, and the settings and preferences they rely on go last.
HRESULT RunAlternates(EngineRequestContext& engine, IDispatch* translationSrc,
                      IDispatch* translationSink, IDispatch* translationContext, uint32_t selStart,
                      uint32_t selEnd, IDispatch* errorInterface) {
  const std::unique_ptr<LocalPreferences> opened = OpenRequestPreferences(engine, errorInterface);
  LocalPreferences& preferences = *opened;
  // A copy of its own keeps the job's dictionaries open until the end of the run.
  const DecorePrefs settings = preferences.CopyDecorePrefs();

  const GateHolder gate;
  std::vector<DictionaryLockSet::LockingInterface*> lockingInterfaces;
  for (const Dictionary_EX& dictionary : settings.dictionaries) {
    // These are plain pointers obtained from the dictionaries in settings, which is declared
    // before the lock set and so outlives it.
    lockingInterfaces.push_back(dictionary.GetLockingInterface());
  }
  const DictionaryLockSet dictionaryLocks(lockingInterfaces);

  // Returned, not thrown, so it passes the reporting step by. Coming after the preferences are
  // opened, it lets a failure there win over a null argument.
  if (translationSrc == nullptr || translationSink == nullptr) return E_INVALIDARG;

  // Either flag is enough for the markup chain. The plain chain gets neither the translation
  // context nor the preferences object.
  if (!preferences.IsHTML() && !preferences.IsSGML()) {
    QBEJAltTranslationChain chain(&preferences, translationSrc, translationSink,
                                  /*progress=*/nullptr, settings, selStart, selEnd);
    RunUnderCoreLock(chain);
  } else {
    const std::vector<std::u16string> startContext = ReadStringArrayContext(translationContext);
    // Kept in a named local because the chain is handed only the raw pointer; the reference must
    // last until the chain below is destroyed.
    const ComPtr<IDispatch> preferencesObject = engine.Preferences();
    SGMLQBEJAltTranslator chain(&preferences, preferencesObject.Get(), startContext, translationSrc,
                                translationSink, /*progress=*/nullptr, settings, errorInterface,
                                selStart, selEnd);
    RunUnderCoreLock(chain);
  }
  return S_OK;
}

}  // namespace

HRESULT GenerateAlternates(EngineRequestContext& engine, IDispatch* translationSrc,
                           IDispatch* translationSink, IDispatch* translationContext,
                           uint32_t /*maxAlternates*/, uint32_t selStart, uint32_t selEnd,
                           IDispatch* errorInterface) {
  // The locals of RunAlternates are gone by the time a failure it throws is reported, so the
  // client's error object is called with the dictionary locks and the gate already given back.
  return RunForResult([&] {
    return RunReported(errorInterface, [&] {
      return RunAlternates(engine, translationSrc, translationSink, translationContext, selStart,
                           selEnd, errorInterface);
    });
  });
}
