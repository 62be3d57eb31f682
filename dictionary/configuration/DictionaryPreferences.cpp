// Reading numbered preference lists.
#include "dictionary/configuration/DictionaryPreferences.h"

#include "platform/CodePage.h"

// Collects preference values stored under a prefix and a running number, counting up from 0 until
// a read comes back empty. The dictionary locators take this path with a fixed prefix, after the
// preferences object is put into a holder, and are then converted to byte strings one by one.
std::vector<std::u16string> ReadNumberedPreferences(const PreferencesHolder& holder,
                                                    const std::u16string& prefix) {
  std::vector<std::u16string> values;
  if (!holder.object || (!holder.preferences2 && !holder.preferences)) return values;
  for (int index = 0;; ++index) {
    const std::string number = std::to_string(index);
    const std::u16string name = prefix + std::u16string(number.begin(), number.end());
    std::u16string value = ReadPreferenceValue(holder, name.c_str());
    // A gap ends the list: with 0, 1 and 3 set, the value of 3 is never read.
    if (value.empty()) break;
    values.push_back(std::move(value));
  }
  return values;
}

std::vector<std::u16string> ReadDictionaryPreferences(const PreferencesHolder& holder) {
  return ReadNumberedPreferences(holder, u"Dictionary_");
}

std::vector<std::string> GetDictionaryLocators(platform::IUnknown* preferencesObject) {
  const PreferencesHolder holder = MakePreferencesHolder(preferencesObject);
  std::vector<std::string> locators;
  for (const std::u16string& value : ReadDictionaryPreferences(holder)) {
    locators.push_back(platform::Utf16ToUtf8(value));
  }
  return locators;
}
