// The job translators of plain text.
#include "server/translation/jobs/QBEJBTranslator.h"

#include "platform/ComPtr.h"
#include "server/engine/LocalPreferences.h"
#include "server/translation/background/BuiltInCoreSteps.h"
#include "server/typelib/ITranslationSource.h"
#include "translator/CoreTranslator.h"

using namespace platform;

// Builds the chain for one job by placing a client-fed source and a client-writing sink at the
// ends of the basic translator and a part-of-speech retriever just before the sink. The base class
// receives the addresses of both ends before they are constructed, so its constructor may only
// keep them. The kind of client source decides here whether sentences are found in the text or
// taken as delivered. Connecting the stages comes later and makes sure that a core translator
// exists; the alternate chain swaps in its own core beforehand.
QBEJBTranslator::QBEJBTranslator(LocalPreferences* preferences, IUnknown* source, IUnknown* sink,
                                 IUnknown* progress, const DecorePrefs& settings)
    : BasicTranslator(&source_, &sink_, settings),
      preferences_(preferences),
      source_(source, GetTokenIdAllocator(), /*sentenceMode=*/false),
      posRetriever_(GetCoreTranslator(), GetTokenIdAllocator(), GetSentenceTokens(),
                    &tokenRecords_),
      sink_(preferences, sink, &posRetriever_, GetTokenTextStore(), &source_, progress, this) {
  InstallBuiltInCoreSteps(GetCoreTranslator());
  sink_.SetAlternatesStore(GetAlternates());
  sink_.SetSentenceTokens(GetSentenceTokens());

  ComPtr<IPOSSettingTranslationSource> sentences;
  if (source != nullptr) {
    QueryInterfaceInto(source, IID_IPOSSettingTranslationSource, sentences);
  }
  if (sentences) {
    // Each chunk of such a source is a sentence: only its own ends end sentences.
    sentenceSource_ = true;
    SetSentenceEndFinder(&sentenceEnder_, /*owned=*/false);
    source_.SetSentenceMode(true);
  }
  sentences.Reset();

  source_.SetHandleEMailPrefixes(preferences_ != nullptr &&
                                 preferences_->HandleInputEMailPrefixes());
}

QBEJBTranslator::~QBEJBTranslator() = default;

void QBEJBTranslator::SetCoreTranslator(CoreTranslator* core) {
  BasicTranslator::SetCoreTranslator(core);
  // Asks for the core again instead of using the argument, which may be null, so the steps go into
  // whichever translator is now in place.
  InstallBuiltInCoreSteps(GetCoreTranslator());
}

void QBEJBTranslator::ConnectStages() {
  // The core must exist before the base class links the stages, and the word map below is handed
  // to it without a null test.
  if (GetCoreTranslator() == nullptr) SetCoreTranslator(nullptr);
  BasicTranslator::ConnectStages();
  GetCoreTranslator()->SetPOSWordMap(&posWordMap_);
}

// Puts the retriever behind the given producer and returns it as the new end of the chain, so
// whatever is linked next reads through it.
Producer* QBEJBTranslator::HookOutput(Producer* producer) {
  posRetriever_.SetProducer(producer);
  GiveStores(posRetriever_);
  return &posRetriever_;
}

// Both ends are told: the source stops the next pull, and the sink has its own flag to act on.
void QBEJBTranslator::Cancel() {
  source_.Cancel();
  sink_.Cancel();
}

QBEJAltTranslationChain::QBEJAltTranslationChain(LocalPreferences* preferences, IUnknown* source,
                                                 IUnknown* sink, IUnknown* progress,
                                                 const DecorePrefs& settings, uint32_t selStart,
                                                 uint32_t selEnd)
    : QBEJBTranslator(preferences, source, sink, progress, settings) {
  // The base constructor has already set up the chain with another core; this replaces it with a
  // member, which the chain does not own.
  SetCoreTranslator(&altCore_);
  if (selStart != kNoSelection && selEnd != kNoSelection) {
    Source().SetSelections({{selStart, selEnd}});
  } else {
    Source().SetSelections({});
  }
}

QBEJAltTranslationChain::~QBEJAltTranslationChain() = default;
