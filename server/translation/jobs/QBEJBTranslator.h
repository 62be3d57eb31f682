// The job translators of plain text: the translation chain between a client's source object and
// its sink object.
#pragma once

#include <cstdint>

#include "core/pipeline/TokenRecordStore.h"
#include "core/records/DecorePrefs.h"
#include "english/EnglishSentenceEnder.h"
#include "platform/Com.h"
#include "server/translation/jobs/ProducerFromITranslationSource.h"
#include "server/translation/jobs/TerminalConsumerFromITranslationSink.h"
#include "translator/BasicTranslator.h"
#include "translator/POSRetriever.h"
#include "translator/POSWordMap.h"
#include "translator/alternates/EtoJAltTranslator.h"

class LocalPreferences;

// The chain, once connected:
//
//   source end -> tokenizer -> measure-unit splitter -> sentence-end finder -> sentence
//     retriever -> core translator -> part-of-speech retriever -> sink end
//
// The sentence-end finder is the English one, or a plain sentence ender when the client source
// delivers whole sentences (IPOSSettingTranslationSource): its chunks are then its sentences.
// Built on the stack of the thread that runs the job, run once and destroyed. Exceptions of the
// construction and of the run (UserCanceledException, a thrown HRESULT, file and dictionary
// exceptions) pass to the caller unchanged.
//
// Used by the thread that runs the job, except Cancel and Progress, which any thread may call.
class QBEJBTranslator : public BasicTranslator {
public:
  // preferences (not owned) and progress may be null.
  QBEJBTranslator(LocalPreferences* preferences, platform::IUnknown* source,
                  platform::IUnknown* sink, platform::IUnknown* progress,
                  const DecorePrefs& settings);
  ~QBEJBTranslator() override;

  void ConnectStages() override;
  Producer* HookOutput(Producer* producer) override;

  // Puts core in the core translator's place, not owned by the chain (an owned one is deleted);
  // with null, a new default core translator that the chain owns. The next run connects again.
  // A sentence driver put there translates with the built-in grammar, as the chain's first does.
  void SetCoreTranslator(CoreTranslator* core);

  // The job's error interface (may be null; not owned), which hears of the sentences the chain
  // had to leave untranslated as they are written.
  void SetErrorInterface(platform::IUnknown* errorInterface) {
    sink_.SetErrorInterface(errorInterface);
  }

  // The job ends with UserCanceledException at the next token either end handles.
  void Cancel();
  // The characters of the client's text that have been translated and written so far.
  int Progress() const { return static_cast<int>(sink_.Processed()); }

  // Whether the client source delivers whole sentences.
  bool SourceDeliversSentences() const { return sentenceSource_; }

  // What the running job recorded of the client's part-of-speech settings: the words they cover
  // (filled by the sentence driver of a plain job) and, per sentence, the marked spans (filled
  // by the part-of-speech retriever). Both live as long as the job.
  const POSWordMap& PosWordMap() const { return posWordMap_; }
  const TokenRecordStore& TokenRecords() const { return tokenRecords_; }

protected:
  LocalPreferences* Preferences() const { return preferences_; }
  EJProducerFromITranslationSource& Source() { return source_; }
  POSRetriever& PosRetriever() { return posRetriever_; }
  TerminalConsumerFromITranslationSink& Sink() { return sink_; }
  EnglishSentenceEnder& SentenceEnder() { return sentenceEnder_; }

private:
  LocalPreferences* preferences_;
  EJProducerFromITranslationSource source_;
  POSRetriever posRetriever_;
  TerminalConsumerFromITranslationSink sink_;
  POSWordMap posWordMap_;
  TokenRecordStore tokenRecords_;
  EnglishSentenceEnder sentenceEnder_;
  bool sentenceSource_ = false;
};

// The chain of an alternate-translations request over a plain-text sentence: the alternate
// core translator in the core's place, and the client's selection as a selected region.
class QBEJAltTranslationChain : public QBEJBTranslator {
public:
  // No selection when either end is kNoSelection.
  static constexpr uint32_t kNoSelection = 0xFFFFFFFFu;

  QBEJAltTranslationChain(LocalPreferences* preferences, platform::IUnknown* source,
                          platform::IUnknown* sink, platform::IUnknown* progress,
                          const DecorePrefs& settings, uint32_t selStart, uint32_t selEnd);
  ~QBEJAltTranslationChain() override;

  EtoJAltTranslator& AltCore() { return altCore_; }

private:
  EtoJAltTranslator altCore_;
};
