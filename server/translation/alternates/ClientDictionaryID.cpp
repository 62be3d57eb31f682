// Dictionary numbers to the IDs of a client.
#include "server/translation/alternates/ClientDictionaryID.h"

#include <algorithm>
#include <string>
#include <vector>

#include "dictionary/DictionaryPreferences.h"
#include "server/engine/DictionarySetFromPreferences.h"
#include "server/engine/LocalPreferences.h"

uint32_t ClientDictionaryID(platform::IDispatch* preferences, uint16_t dictionaryNumber) {
  LocalPreferences local(preferences, nullptr, /*allowNoSystemDictionary=*/false);
  const DictionaryListRecord record = local.GetDictionary().record;
  const auto number = std::find(record.numbers.begin(), record.numbers.end(), dictionaryNumber);
  if (number == record.numbers.end()) return kUnknownDictionaryID;
  const std::size_t at = static_cast<std::size_t>(number - record.numbers.begin());
  if (at >= record.names.size()) return kUnknownDictionaryID;
  const std::string& name = record.names[at];
  // A locator is registered under its canonical name ("file:///" and the path, or the system
  // dictionary's "builtin://" name), so the locators are compared in that form.
  const std::vector<std::string> locators = GetDictionaryLocators(local.Preferences());
  for (std::size_t id = 0; id < locators.size(); ++id) {
    if (RecordedDictionaryName(locators[id]) == name) return static_cast<uint32_t>(id);
  }
  return kUnknownDictionaryID;
}
