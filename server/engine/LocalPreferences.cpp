// Access to the decoded preferences of a client's preferences object.
#include "server/engine/LocalPreferences.h"

#include "platform/HResult.h"

#include <algorithm>
#include "server/engine/DictionarySetFromPreferences.h"

LocalPreferences::LocalPreferences(platform::IDispatch* preferences,
                                   platform::IUnknown* errorInterface, bool allowNoSystemDictionary)
    : preferences_(preferences), allowNoSystemDictionary_(allowNoSystemDictionary) {
  if (errorInterface != nullptr) {
    platform::QueryInterfaceInto(errorInterface, platform::IID_IDispatch, errorInterface_);
  }
}

const PreferencesDictionarySet& LocalPreferences::Decoded() {
  if (!decoded_) {
    auto set = std::make_unique<PreferencesDictionarySet>();
    set->allowNoSystemDictionary = allowNoSystemDictionary_;
    OpenDictionaries(*set, preferences_.Get(), errorInterface_.Get());
    set->dictionariesOpened = true;
    decoded_ = std::move(set);
  }
  return *decoded_;
}

LocalDictionarySet LocalPreferences::GetDictionary() {
  const PreferencesDictionarySet& decoded = Decoded();
  LocalDictionarySet result;
  for (std::size_t i = 0; i < decoded.registeredNames.size(); ++i) {
    const auto number = static_cast<uint16_t>(decoded.registeredNumbers[i]);
    if (std::find(result.record.numbers.begin(), result.record.numbers.end(), number) !=
        result.record.numbers.end()) {
      continue;
    }
    result.record.names.push_back(decoded.registeredNames[i]);
    result.record.numbers.push_back(number);
  }
  return result;
}

DecorePrefs LocalPreferences::CopyDecorePrefs() {
  DecorePrefs prefs;
  prefs.dictionaries = Decoded().dictionaries;
  return prefs;
}
