// What an engine says about itself: names, version, language pair, its ProgID, the (absent)
// companion editors and the engine that made the object. Never changes once made.
#pragma once

#include "platform/ComObject.h"
#include "server/My_IDispatchImpl.h"
#include "server/ServerModule.h"
#include "server/typelib/ITranslationEngineSpecification.h"

#include <span>

class TranslationEngineSpecification final
    : public platform::ComObject<TranslationEngineSpecification,
                                 My_IDispatchImpl<ITranslationEngineSpecification>> {
public:
  // A new object that keeps the engine (its IDispatch, one reference) alive while it lives.
  // E_INVALIDARG for a null engine or result, E_OUTOFMEMORY when it cannot be made.
  static platform::HRESULT Create(platform::IDispatch* engine, platform::IDispatch** result);

  explicit TranslationEngineSpecification(platform::IDispatch* engine) : remoteEngine_(engine) {}

  static std::span<const platform::InterfaceMapEntry<TranslationEngineSpecification>>
  InterfaceMap();

  platform::HRESULT get_FullName(platform::BSTR* pVal) override;
  platform::HRESULT get_VersionIndependentFullName(platform::BSTR* pVal) override;
  platform::HRESULT get_FamilyName(platform::BSTR* pVal) override;
  platform::HRESULT get_MajorVersionName(platform::BSTR* pVal) override;
  platform::HRESULT get_DetailedVersionInfo(platform::BSTR* pVal) override;
  platform::HRESULT get_LanguagePair(platform::BSTR* pVal) override;
  platform::HRESULT get_SourceLanguage(platform::BSTR* pVal) override;
  platform::HRESULT get_TargetLanguage(platform::BSTR* pVal) override;
  platform::HRESULT get_TranslationEngineProgID(platform::BSTR* pVal) override;
  // The engine names no companion editors: each is an empty (not null) string.
  platform::HRESULT get_PreferencesEditorProgID(platform::BSTR* pVal) override;
  platform::HRESULT get_DictionaryBrowserProgID(platform::BSTR* pVal) override;
  platform::HRESULT get_UserDictionaryEditorProgID(platform::BSTR* pVal) override;
  platform::HRESULT get_TMAEditorProgID(platform::BSTR* pVal) override;
  platform::HRESULT get_FuzzyMatchEditorProgID(platform::BSTR* pVal) override;
  // The engine that made this object, with one more reference.
  platform::HRESULT GetRemoteTranslationEngine(platform::IDispatch** pVal) override;

private:
  ~TranslationEngineSpecification() override = default;

  // Declared first so that it goes last: the engine is released before the module count.
  ServerLockHolder moduleLock_;
  const platform::ComPtr<platform::IDispatch> remoteEngine_;
};
