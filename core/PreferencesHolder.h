// A preferences object with the preferences interfaces it answers, and reading one preference
// through them.
#pragma once

#include "core/ITranslationPreferences.h"
#include "platform/ComPtr.h"

#include <string>

struct PreferencesHolder {
  platform::ComPtr<platform::IUnknown> object;
  platform::ComPtr<ITranslationPreferences2> preferences2;  // or none
  platform::ComPtr<ITranslationPreferences> preferences;    // or none; asked for only without 2
};

// Holds the object (null gives an empty holder) and its ITranslationPreferences2 interface or,
// only when it has none, its ITranslationPreferences interface.
PreferencesHolder MakePreferencesHolder(platform::IUnknown* preferencesObject);

// The named preference, through ITranslationPreferences2 when the holder has it, otherwise
// through ITranslationPreferences. A missing preference (E_INVALIDARG), a null and an empty
// value all read as the empty string. Throws any other failing HRESULT as an int32_t, and
// E_NOINTERFACE when the holder has neither interface.
std::u16string ReadPreferenceValue(const PreferencesHolder& holder, const char16_t* name);
