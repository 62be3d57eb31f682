// The names and versions of the engine, and the programs that edit its data.
#pragma once

#include <type_traits>

#include "platform/Bstr.h"
#include "platform/Com.h"
#include "platform/DispatchTable.h"

// Describes an engine through read-only strings: its names, version, languages and the ProgIDs of
// related programs. An engine hands the object out from get_TranslationEngineSpecification as
// plain IDispatch, and late-bound callers reach the same getters through the table that
// DispatchTableOf returns.
inline constexpr platform::IID IID_ITranslationEngineSpecification =
    platform::MakeGuid("D415E770-7AFF-474B-B1AE-6E385B40B1F3");

// Member order fixes the virtual-table slots, so a getter added in the middle would shift those
// after it for clients already built.
struct ITranslationEngineSpecification : platform::IDispatch {
  virtual platform::HRESULT get_FullName(platform::BSTR* pVal) = 0;
  virtual platform::HRESULT get_VersionIndependentFullName(platform::BSTR* pVal) = 0;
  virtual platform::HRESULT get_FamilyName(platform::BSTR* pVal) = 0;
  virtual platform::HRESULT get_MajorVersionName(platform::BSTR* pVal) = 0;
  virtual platform::HRESULT get_DetailedVersionInfo(platform::BSTR* pVal) = 0;
  virtual platform::HRESULT get_LanguagePair(platform::BSTR* pVal) = 0;
  virtual platform::HRESULT get_SourceLanguage(platform::BSTR* pVal) = 0;
  virtual platform::HRESULT get_TargetLanguage(platform::BSTR* pVal) = 0;
  // A ProgID is a registered class name, which a client turns into a class id with CLSIDFromProgID
  // before creating the object.
  virtual platform::HRESULT get_TranslationEngineProgID(platform::BSTR* pVal) = 0;
  virtual platform::HRESULT get_PreferencesEditorProgID(platform::BSTR* pVal) = 0;
  virtual platform::HRESULT get_DictionaryBrowserProgID(platform::BSTR* pVal) = 0;
  virtual platform::HRESULT get_UserDictionaryEditorProgID(platform::BSTR* pVal) = 0;
  virtual platform::HRESULT get_TMAEditorProgID(platform::BSTR* pVal) = 0;
  virtual platform::HRESULT get_FuzzyMatchEditorProgID(platform::BSTR* pVal) = 0;
  // The engine comes back as IDispatch, and the caller queries it for the engine version it wants.
  virtual platform::HRESULT GetRemoteTranslationEngine(platform::IDispatch** pVal) = 0;

 protected:
  ~ITranslationEngineSpecification() = default;
};

inline const platform::IID& InterfaceIdOf(std::type_identity<ITranslationEngineSpecification>) {
  return IID_ITranslationEngineSpecification;
}
const platform::DispatchTable& DispatchTableOf(std::type_identity<ITranslationEngineSpecification>);
