// A preferences object with the preferences interfaces it answers, and reading one preference
// through them.
#pragma once

#include "core/preferences/ITranslationPreferences.h"
#include "platform/ComPtr.h"

#include <cstdint>
#include <string>
#include <string_view>

struct PreferencesHolder {
  platform::ComPtr<platform::IUnknown> object;
  platform::ComPtr<ITranslationPreferences2> preferences2;  // or none
  platform::ComPtr<ITranslationPreferences> preferences;    // or none; asked for only without 2

  // The named preference read as a decimal integer (ReadDecimalInteger) is not 0. A preference
  // that cannot be read counts as absent, so this never fails.
  bool ReadFlag(std::u16string_view name) const;
  // Sets the pair through ITranslationPreferences2, else ITranslationPreferences. Throws a
  // failing HRESULT as an int32_t, and E_NOINTERFACE when the holder has neither interface.
  void WriteText(std::u16string_view name, std::u16string_view value) const;
};

// Holds the object (null gives an empty holder) and its ITranslationPreferences2 interface or,
// only when it has none, its ITranslationPreferences interface.
PreferencesHolder MakePreferencesHolder(platform::IUnknown* preferencesObject);

// The named preference, through ITranslationPreferences2 when the holder has it, otherwise
// through ITranslationPreferences. A missing preference (E_INVALIDARG), a null and an empty
// value all read as the empty string. Throws any other failing HRESULT as an int32_t, and
// E_NOINTERFACE when the holder has neither interface.
std::u16string ReadPreferenceValue(const PreferencesHolder& holder, const char16_t* name);

// The named preference narrowed with the system code page. Every failure (a failing read, no
// preferences interface) is absorbed and gives the empty string. A narrow name is widened with
// the system code page first.
std::string GetPreferenceText(const PreferencesHolder& holder, std::u16string_view name);
std::string GetPreferenceText(const PreferencesHolder& holder, std::string_view name);

// Reads text as a decimal integer: optional leading white space and sign, then digits up to the
// first other character; no digits gives 0. Values beyond 32 bits saturate, so a non-zero
// number never reads as 0.
int32_t ReadDecimalInteger(std::string_view text);
