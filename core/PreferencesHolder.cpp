// Reading preferences through whichever preferences interface an object answers.
#include "core/PreferencesHolder.h"

// Settles once which preferences interface an object answers, so that each later read only tests
// the two pointers. The newer interface is asked for first, and at most one of the two is set.
PreferencesHolder MakePreferencesHolder(platform::IUnknown* preferencesObject) {
  PreferencesHolder holder;
  if (preferencesObject == nullptr) return holder;
  holder.object = platform::ComPtr<platform::IUnknown>(preferencesObject);
  if (platform::FAILED(platform::QueryInterfaceInto(preferencesObject, IID_ITranslationPreferences2,
                                                    holder.preferences2))) {
    platform::QueryInterfaceInto(preferencesObject, IID_ITranslationPreferences,
                                 holder.preferences);
  }
  return holder;
}

std::u16string ReadPreferenceValue(const PreferencesHolder& holder, const char16_t* name) {
  // A null name is looked up as an empty one, since a string view must not be built from a null
  // pointer.
  const platform::ScopedBstr nameText(name == nullptr ? std::u16string_view()
                                                      : std::u16string_view(name));
  platform::ScopedBstr value;
  platform::HRESULT result;
  if (holder.preferences2) {
    result = holder.preferences2->get_Preference(nameText.Get(), value.Receive());
  } else if (holder.preferences) {
    result = holder.preferences->GetPreference(nameText.Get(), value.Receive());
  } else {
    throw platform::E_NOINTERFACE;
  }
  // Must come before the general failure test, because E_INVALIDARG is itself a failing code and
  // would be thrown.
  if (result == platform::E_INVALIDARG) return {};
  if (platform::FAILED(result)) throw result;
  return platform::BstrToString(value.Get());
}
