// The engine's specification object.
#include "server/translation/engine/TranslationEngineSpecification.h"

#include "server/translation/engine/EngineDescription.h"

#include <array>
#include <new>

using namespace platform;
using EngineDescription::ReturnString;

// Builds and serves a COM object through which clients read facts about the engine that made it.
// Create wraps the engine's IDispatch in a new object, and InterfaceMap lists the interface IDs
// under which clients can reach it. The string getters pass text from EngineDescription, or an
// empty view, to ReturnString and use no state of the object. Only GetRemoteTranslationEngine
// reads the stored engine pointer.
HRESULT TranslationEngineSpecification::Create(IDispatch* engine, IDispatch** result) {
  if (result == nullptr) return E_INVALIDARG;
  *result = nullptr;
  if (engine == nullptr) return E_INVALIDARG;
  // COM callers cannot catch C++ exceptions, so a failed allocation becomes a return code. The
  // assignment comes last, so *result is still null in that case; on success Detach hands the new
  // object's reference to the caller.
  try {
    *result = MakeComObject<TranslationEngineSpecification>(engine).Detach();
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

std::span<const InterfaceMapEntry<TranslationEngineSpecification>>
TranslationEngineSpecification::InterfaceMap() {
  using Self = TranslationEngineSpecification;
  // Both IDs lead to the same interface, so a client that asks for plain IDispatch gets the same
  // methods. The map is static because the returned span only points at it.
  static constexpr std::array<InterfaceMapEntry<Self>, 2> map = {{
      MapInterface<Self, ITranslationEngineSpecification>(IID_ITranslationEngineSpecification),
      MapInterface<Self, ITranslationEngineSpecification>(IID_IDispatch),
  }};
  return map;
}

HRESULT TranslationEngineSpecification::get_FullName(BSTR* pVal) {
  return ReturnString(EngineDescription::kFullName, pVal);
}

HRESULT TranslationEngineSpecification::get_VersionIndependentFullName(BSTR* pVal) {
  return ReturnString(EngineDescription::kVersionIndependentFullName, pVal);
}

HRESULT TranslationEngineSpecification::get_FamilyName(BSTR* pVal) {
  return ReturnString(EngineDescription::kFamilyName, pVal);
}

HRESULT TranslationEngineSpecification::get_MajorVersionName(BSTR* pVal) {
  return ReturnString(EngineDescription::kMajorVersionName, pVal);
}

HRESULT TranslationEngineSpecification::get_DetailedVersionInfo(BSTR* pVal) {
  return ReturnString(EngineDescription::DetailedVersionInfo, pVal);
}

HRESULT TranslationEngineSpecification::get_LanguagePair(BSTR* pVal) {
  return ReturnString(EngineDescription::kLanguagePair, pVal);
}

HRESULT TranslationEngineSpecification::get_SourceLanguage(BSTR* pVal) {
  return ReturnString(EngineDescription::kSourceLanguage, pVal);
}

HRESULT TranslationEngineSpecification::get_TargetLanguage(BSTR* pVal) {
  return ReturnString(EngineDescription::kTargetLanguage, pVal);
}

HRESULT TranslationEngineSpecification::get_TranslationEngineProgID(BSTR* pVal) {
  return ReturnString(EngineDescription::kEngineProgID, pVal);
}

// A default string_view has length 0 and a null data pointer, so whatever handles it must go by
// the length and not look for a terminator. The four getters below pass the same view.
HRESULT TranslationEngineSpecification::get_PreferencesEditorProgID(BSTR* pVal) {
  return ReturnString(std::string_view(), pVal);
}

HRESULT TranslationEngineSpecification::get_DictionaryBrowserProgID(BSTR* pVal) {
  return ReturnString(std::string_view(), pVal);
}

HRESULT TranslationEngineSpecification::get_UserDictionaryEditorProgID(BSTR* pVal) {
  return ReturnString(std::string_view(), pVal);
}

HRESULT TranslationEngineSpecification::get_TMAEditorProgID(BSTR* pVal) {
  return ReturnString(std::string_view(), pVal);
}

HRESULT TranslationEngineSpecification::get_FuzzyMatchEditorProgID(BSTR* pVal) {
  return ReturnString(std::string_view(), pVal);
}

// The temporary ComPtr takes its own reference and Detach gives that one away, so the caller must
// release it while remoteEngine_ keeps the object's own.
HRESULT TranslationEngineSpecification::GetRemoteTranslationEngine(IDispatch** pVal) {
  if (pVal == nullptr) return E_POINTER;
  *pVal = ComPtr<IDispatch>(remoteEngine_).Detach();
  return S_OK;
}
