// The preferences object's two dual interfaces, as the engine and its clients call them.
#pragma once

#include "platform/Bstr.h"
#include "platform/Com.h"

#include <cstdint>

// Declares two COM interfaces for reading, writing, copying and checking named preferences, each
// with its own interface id. ITranslationPreferences2 passes other objects as IDispatch, the older
// interface as IUnknown. Callers hold either one by reference count and end their use with
// Release. The order of the methods is a binary contract: moving or inserting one would make
// compiled clients call the wrong slot.
inline constexpr platform::IID IID_ITranslationPreferences2 =
    platform::MakeGuid("D415E773-7AFF-474B-B1AE-6E385B40B1F3");
// Differs from the id above in one digit, E772 against E773. Swapping the two would hand clients a
// pointer with the other method table.
inline constexpr platform::IID IID_ITranslationPreferences =
    platform::MakeGuid("D415E772-7AFF-474B-B1AE-6E385B40B1F3");

// Members in virtual-table order. A preference that is not present is answered with
// E_INVALIDARG.
struct ITranslationPreferences2 : platform::IDispatch {
  // By COM convention the caller owns the BSTR returned in prefValue and frees it, while prefName
  // stays the caller's own.
  virtual platform::HRESULT get_Preference(platform::BSTR prefName, platform::BSTR* prefValue) = 0;
  virtual platform::HRESULT put_Preference(platform::BSTR prefName, platform::BSTR value) = 0;
  virtual platform::HRESULT ClearPreference(platform::BSTR prefName) = 0;
  virtual platform::HRESULT ClearAllPreferences() = 0;
  virtual platform::HRESULT get_PreferenceTags(platform::VARIANT* prefsTagNames) = 0;
  // Unsigned here but signed in the older GetChangeCount, so counts from the two need a cast
  // before they are compared.
  virtual platform::HRESULT get_ChangeCount(uint32_t* changeCount) = 0;
  virtual platform::HRESULT IncrementChangeCount() = 0;
  // By COM convention the returned pointer carries a reference that the caller must release.
  virtual platform::HRESULT Clone(platform::IDispatch** copiedPreferenceObject) = 0;
  virtual platform::HRESULT MergeInPreferences(platform::IDispatch* copyFromPreferenceObject) = 0;
  virtual platform::HRESULT Validate(platform::IDispatch* errorInterface) = 0;
  virtual platform::HRESULT ValidateDictionary(platform::BSTR dictionaryName,
                                               platform::IDispatch* errorInterface) = 0;
  virtual platform::HRESULT get_DictionarySuffixes(platform::VARIANT* dictionarySuffixes) = 0;
  virtual platform::HRESULT IsSystemDictionaryName(platform::BSTR dictNameOrSuffix,
                                                   int32_t* valid) = 0;
  virtual platform::HRESULT IsTechnicalDictionaryName(platform::BSTR dictNameOrSuffix,
                                                      int32_t* valid) = 0;
  virtual platform::HRESULT IsUserDictionaryName(platform::BSTR dictNameOrSuffix,
                                                 int32_t* valid) = 0;
  virtual platform::HRESULT IsTMADictionaryName(platform::BSTR dictNameOrSuffix,
                                                int32_t* valid) = 0;

protected:
  // Protected, so that delete through an interface pointer does not compile, and not virtual,
  // because a virtual destructor would add to the method table that COM clients expect.
  ~ITranslationPreferences2() = default;
};

// The older interface, kept for clients that still use it.
struct ITranslationPreferences : platform::IDispatch {
  virtual platform::HRESULT GetPreference(platform::BSTR prefName, platform::BSTR* prefValue) = 0;
  virtual platform::HRESULT SetPreference(platform::BSTR prefName, platform::BSTR prefValue) = 0;
  virtual platform::HRESULT ClearPreference(platform::BSTR prefName) = 0;
  virtual platform::HRESULT ClearAllPreferences() = 0;
  // From this slot on the table no longer matches ITranslationPreferences2, which has
  // get_PreferenceTags here. A pointer to one interface must therefore be obtained by
  // QueryInterface, not by casting the other.
  virtual platform::HRESULT GetIthPreferenceTag(int32_t index, platform::BSTR* prefName) = 0;
  virtual platform::HRESULT IncrementChangeCount() = 0;
  virtual platform::HRESULT GetChangeCount(int32_t* changeCount) = 0;
  virtual platform::HRESULT Clone(platform::IUnknown** copiedPreferenceObject) = 0;
  virtual platform::HRESULT MergeInPreferences(platform::IUnknown* copyFromPreferenceObject) = 0;
  virtual platform::HRESULT Validate(platform::IUnknown* errorInterface) = 0;
  virtual platform::HRESULT ValidateDictionary(platform::BSTR dictionaryName,
                                               platform::IUnknown* errorInterface) = 0;

protected:
  ~ITranslationPreferences() = default;
};
