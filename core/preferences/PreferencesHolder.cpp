// Reading preferences through whichever preferences interface an object answers.
#include "core/preferences/PreferencesHolder.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <limits>
#include <optional>

// Reads and writes named preferences through the first interface an object answers,
// ITranslationPreferences2 before ITranslationPreferences. MakePreferencesHolder settles that
// choice once, and later calls only test which pointer is set. ReadPreferenceValue does the raw
// read and may throw; GetPreferenceText narrows its result and absorbs failures; ReadFlag parses
// that text as a number.
PreferencesHolder MakePreferencesHolder(platform::IUnknown* preferencesObject) {
  PreferencesHolder holder;
  if (preferencesObject == nullptr) return holder;
  holder.object = platform::ComPtr<platform::IUnknown>(preferencesObject);
  if (platform::FAILED(platform::QueryInterfaceInto(preferencesObject, IID_ITranslationPreferences2,
                                                    holder.preferences2))) {
    // A failure here is not reported: the holder is left with neither interface, and a later read
    // or write throws E_NOINTERFACE.
    platform::QueryInterfaceInto(preferencesObject, IID_ITranslationPreferences,
                                 holder.preferences);
  }
  return holder;
}

std::u16string ReadPreferenceValue(const PreferencesHolder& holder, const char16_t* name) {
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
  // Must come before the FAILED test, because E_INVALIDARG is itself a failure code and a missing
  // preference would otherwise throw.
  if (result == platform::E_INVALIDARG) return {};
  if (platform::FAILED(result)) throw result;
  return platform::BstrToString(value.Get());
}

void PreferencesHolder::WriteText(std::u16string_view name, std::u16string_view value) const {
  const platform::ScopedBstr nameText(name);
  const platform::ScopedBstr valueText(value);
  platform::HRESULT result;
  if (preferences2) {
    result = preferences2->put_Preference(nameText.Get(), valueText.Get());
  } else if (preferences) {
    result = preferences->SetPreference(nameText.Get(), valueText.Get());
  } else {
    throw platform::E_NOINTERFACE;
  }
  if (platform::FAILED(result)) throw result;
}

bool PreferencesHolder::ReadFlag(std::u16string_view name) const {
  // "-1" and " 2" are true; "true" has no digits, reads as 0 and so is false.
  return ReadDecimalInteger(GetPreferenceText(*this, name)) != 0;
}

std::string GetPreferenceText(const PreferencesHolder& holder, std::u16string_view name) {
  try {
    // A view need not end in 0, but ReadPreferenceValue takes a 0-terminated name, hence the copy.
    const std::u16string nameText(name);
    const std::u16string value = ReadPreferenceValue(holder, nameText.c_str());
    return platform::WideToMultiByte(platform::CP_ACP, value).value_or(std::string());
  } catch (...) {
    // The untyped catch is needed because a failing HRESULT is thrown as a bare integer, which a
    // handler for std::exception would miss.
    return {};
  }
}

std::string GetPreferenceText(const PreferencesHolder& holder, std::string_view name) {
  const std::optional<std::u16string> wide = platform::MultiByteToWide(platform::CP_ACP, name);
  return wide ? GetPreferenceText(holder, std::u16string_view(*wide)) : std::string();
}

int32_t ReadDecimalInteger(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) ++at;
  bool negative = false;
  // Takes one sign at most: "+-5" stops at the '-' and gives 0.
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  int64_t value = 0;
  // This is 2147483648, the magnitude of the smallest int32_t, so that value can still be negated
  // exactly.
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    // Clamping at each digit keeps the product within 64 bits however long the text is.
    // "9999999999" sticks at 2147483648, which ends as 2147483647, or as -2147483648 after a minus
    // sign.
    value = std::min<int64_t>(value * 10 + (text[at] - '0'), kLimit);
  }
  if (negative) return static_cast<int32_t>(-value);
  return static_cast<int32_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}
