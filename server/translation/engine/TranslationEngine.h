// The engine object: the one class clients create. It keeps the client's preferences object and
// default error interface and hands every request to the code that does the work; it holds no
// dictionaries or translation state of its own.
#pragma once

#include "platform/ComObject.h"
#include "platform/ErrorInfo.h"
#include "server/My_IDispatchImpl.h"
#include "server/ServerModule.h"
#include "server/translation/EngineRequestContext.h"
#include "server/typelib/IAlternateTranslation.h"
#include "server/typelib/IAlternateWord.h"
#include "server/typelib/IDictionaryBrowsingFinder.h"
#include "server/typelib/IFeaturesSupported.h"
#include "server/typelib/IFinePOSInfo.h"
#include "server/typelib/IPOSSettingRegistry.h"
#include "server/typelib/IQuenbrookFileAnalyzer.h"
#include "server/typelib/IScanForUndefinedWords.h"
#include "server/typelib/ISentenceEndFinder.h"
#include "server/typelib/ITranslationContextProducer.h"
#include "server/typelib/ITranslationEngine.h"

#include <cstdint>
#include <span>

class TranslationEngine final
    : public platform::ComObject<
          TranslationEngine, My_IDispatchImpl<ITranslationEngine3>,
          My_IDispatchImpl<ITranslationEngine2>, My_IDispatchImpl<ITranslationEngine>,
          My_IDispatchImpl<IAlternateWord2>, My_IDispatchImpl<IAlternateWord3>,
          My_IDispatchImpl<IAlternateTranslation>, My_IDispatchImpl<IAlternateTranslation2>,
          My_IDispatchImpl<IScanForUndefinedWords>, My_IDispatchImpl<IPOSSettingRegistry>,
          My_IDispatchImpl<IFinePOSInfo>, My_IDispatchImpl<ISentenceEndFinder>,
          My_IDispatchImpl<ISentenceEndFinder2>, My_IDispatchImpl<ISentenceEndFinder3>,
          My_IDispatchImpl<IFeaturesSupported>, My_IDispatchImpl<ITranslationContextProducer>,
          My_IDispatchImpl<IQuenbrookFileAnalyzer>, My_IDispatchImpl<IDictionaryBrowsingFinder>,
          platform::ISupportErrorInfo>,
      public EngineRequestContext {
public:
  // A new engine has neither preferences nor an error interface. Made through the class object
  // (or MakeComObject); it counts on the server's module while it lives.
  TranslationEngine() = default;

  static std::span<const platform::InterfaceMapEntry<TranslationEngine>> InterfaceMap();

  // The object's identity and IDispatch.
  platform::IDispatch* AsDispatch() { return static_cast<ITranslationEngine3*>(this); }

  // EngineRequestContext. EnsurePreferences keeps new default preferences when the engine holds
  // none; when they cannot be made the engine stays without and nothing is reported (the
  // argument is not used). Both readers hand out one more reference, or null.
  void EnsurePreferences(platform::IDispatch* errorInterface) override;
  platform::ComPtr<platform::IDispatch> Preferences() override;
  platform::ComPtr<platform::IDispatch> ErrorInterface() override;
  // EnsurePreferences with the engine's own error interface.
  void EnsurePreferencesDefault();

  // ITranslationEngine3.
  platform::HRESULT get_TranslationEngineSpecification(platform::IDispatch** spec) override;
  platform::HRESULT ShallowClone(platform::IDispatch** copiedEngine) override;
  // Also ITranslationEngine2's: the engine's own object, made from the defaults when there is
  // none. When the defaults cannot be made, their failure comes back with a null object.
  platform::HRESULT get_Preferences(platform::IDispatch** prefs) override;
  // Also ITranslationEngine2's: kept as given (null leaves the engine without preferences until
  // a request makes the defaults again).
  platform::HRESULT put_Preferences(platform::IDispatch* value) override;
  platform::HRESULT get_errorInterface(platform::IDispatch** errorInterface) override;
  platform::HRESULT put_errorInterface(platform::IDispatch* value) override;
  // A new object with the default pairs on every call; the engine's own is not touched.
  platform::HRESULT GetDefaultPreferences(platform::IDispatch** prefs) override;
  // Translate of all three versions, and TranslateOneSentence: Translate1 without an error
  // interface.
  platform::HRESULT Translate(platform::BSTR sourceText, platform::BSTR* translatedText) override;
  platform::HRESULT TranslateOneSentence(platform::BSTR sourceText,
                                         platform::BSTR* translatedText) override;
  platform::HRESULT StartTranslation(platform::IDispatch* translationSource,
                                     platform::IDispatch* translationSink,
                                     platform::IDispatch* translationProgress,
                                     platform::IDispatch* startContext,
                                     platform::IDispatch** backgroundTranslation) override;

  // ITranslationEngine2 (and, where the signatures agree, ITranslationEngine).
  platform::HRESULT get_ShortVersionString(platform::BSTR* verString) override;
  platform::HRESULT get_LongVersionString(platform::BSTR* verString) override;
  platform::HRESULT get_SourceLanguageName(platform::BSTR* langName) override;
  platform::HRESULT get_TargetLanguageName(platform::BSTR* langName) override;
  // The new defaults object, its IDispatch handed back through an IUnknown-typed parameter.
  platform::HRESULT GetDefaultPreferences(platform::IUnknown** prefs) override;
  platform::HRESULT Translate1(platform::BSTR sourceText, platform::IUnknown* errorInterface,
                               platform::BSTR* translatedText) override;
  platform::HRESULT StartTranslation(platform::IUnknown* translationSource,
                                     platform::IUnknown* translationSink,
                                     platform::IUnknown* translationProgress,
                                     platform::IUnknown* errorInterface,
                                     platform::IDispatch** backgroundTranslation) override;

  // ITranslationEngine.
  platform::HRESULT GetPreferences(platform::IUnknown** prefs) override;
  // Keeps what the object answers for IDispatch; null, or an object without it, leaves the
  // engine without preferences. Always S_OK.
  platform::HRESULT SetPreferences(platform::IUnknown* prefs) override;

  // IAlternateWord3 and IAlternateWord2.
  platform::HRESULT GenerateAlternateWords(platform::BSTR origSrcSentence, uint32_t srcWordStart,
                                           uint32_t srcWordEnd, uint32_t srcPOS,
                                           platform::BSTR trgWord, uint32_t trgPOS,
                                           uint32_t dictWordLen,
                                           platform::IDispatch** alternateWordsInfo) override;
  platform::HRESULT GenerateAlternateWords(platform::BSTR srcWord, uint32_t srcPOS,
                                           platform::BSTR trgWord, uint32_t trgPOS,
                                           uint32_t dictWordLen,
                                           platform::IDispatch** alternateWordsInfo) override;

  // IAlternateTranslation2, and the older version over it (its objects asked for IDispatch, no
  // start context).
  platform::HRESULT GenerateAlternates(platform::IDispatch* translationSrc,
                                       platform::IDispatch* translationSink,
                                       platform::IDispatch* translationContext,
                                       uint32_t maxAlternates, uint32_t selStart, uint32_t selEnd,
                                       platform::IDispatch* errorInterface) override;
  platform::HRESULT GenerateAlternates(platform::IUnknown* translationSrc,
                                       platform::IUnknown* translationSink,
                                       uint32_t maxAlternates, uint32_t selStart, uint32_t selEnd,
                                       platform::IUnknown* errorInterface) override;

  // IScanForUndefinedWords.
  platform::HRESULT GetNextUndefinedWord(platform::IUnknown* translationSrc, uint32_t* wordOffset,
                                         uint32_t* wordLen,
                                         platform::IUnknown* errorInterface) override;
  platform::HRESULT GuessPossibleMisspellings(platform::BSTR srcWord,
                                              platform::VARIANT* suggestions) override;

  // IPOSSettingRegistry and IFinePOSInfo.
  platform::HRESULT GetSettablePOSNames(platform::VARIANT* posNames) override;
  platform::HRESULT AdjustPOSes(platform::BSTR sentenceText,
                                platform::VARIANT* posSettingsArray_Start,
                                platform::VARIANT* posSettingsArray_Length,
                                platform::VARIANT* posSettingsArray_POS) override;
  platform::HRESULT GetHighLevelPOSName(uint32_t fineSrcPosID, platform::BSTR* name) override;

  // ISentenceEndFinder3, ISentenceEndFinder2 and ISentenceEndFinder.
  platform::HRESULT FindNextEnd(platform::IDispatch* translationSource, uint32_t startFrom,
                                platform::IDispatch* errorInterface,
                                uint32_t* sentenceEnd) override;
  platform::HRESULT FindNextEndsTimed(platform::IDispatch* translationSource, uint32_t startFrom,
                                      platform::IDispatch* errorInterface, uint32_t millisec,
                                      platform::VARIANT* sentenceEnds) override;
  platform::HRESULT FindNextEnd(platform::IUnknown* translationSource, uint32_t startFrom,
                                platform::IUnknown* errorInterface,
                                uint32_t* sentenceEnd) override;
  platform::HRESULT FindNextEnd(platform::IDispatch* translationSource, uint32_t startFrom,
                                uint32_t* sentenceEnd) override;

  // IFeaturesSupported, ITranslationContextProducer and IQuenbrookFileAnalyzer.
  platform::HRESULT FeatureSupported(platform::BSTR featureName, int32_t* supported) override;
  platform::HRESULT HasContext(int32_t* result) override;
  platform::HRESULT BuildContext(platform::IDispatch* initialContext,
                                 platform::IDispatch* translationSource,
                                 platform::IDispatch** resultContext) override;
  platform::HRESULT AnalyzeFile(platform::BSTR fileName, platform::IDispatch* translationSrc,
                                platform::IDispatch** docTypeObject) override;

  // IDictionaryBrowsingFinder: a new browsing object over the given preferences (not the
  // engine's own) on every call; the engine keeps nothing of it.
  platform::HRESULT GetDictionaryBrowsingInterface(platform::IDispatch* translationPreferneces,
                                                   platform::IDispatch** result) override;

  // ISupportErrorInfo: S_OK for ITranslationEngine alone.
  platform::HRESULT InterfaceSupportsErrorInfo(const platform::IID& iid) override;

private:
  ~TranslationEngine() override;

  // Keeps new default preferences when the engine holds none. S_OK when it holds some now,
  // otherwise the failure of making the defaults. Two requests that race here keep the first
  // object made.
  platform::HRESULT MakeDefaultPreferencesIfNone();
  // Replaces a field under the object lock; the old reference is released outside it, since a
  // client object's Release may call back into the engine.
  void Replace(platform::ComPtr<platform::IDispatch>& field,
               platform::ComPtr<platform::IDispatch> value);

  ServerLockHolder moduleLock_;
  // Both guarded by ObjectLock(): requests read them while property puts replace them.
  platform::ComPtr<platform::IDispatch> preferences_;
  platform::ComPtr<platform::IDispatch> errorInterface_;
};
