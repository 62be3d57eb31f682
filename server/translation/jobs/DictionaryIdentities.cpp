// The dictionary IDs that clients see.
#include "server/translation/jobs/DictionaryIdentities.h"

#include "dictionary/configuration/DictionaryPreferences.h"
#include "server/engine/DictionarySetFromPreferences.h"

uint32_t DictionaryIdentities::DictionaryIdOf(uint32_t dictionaryNumber) const {
  const auto number = static_cast<uint16_t>(dictionaryNumber);
  for (std::size_t i = 0; i < set_.numbers.size() && i < set_.names.size(); ++i) {
    if (set_.numbers[i] != number) continue;
    const std::string& name = set_.names[i];
    for (std::size_t id = 0; id < locators_.size(); ++id) {
      // The opening registers a locator under its canonical name ("file:///" before a plain
      // path, one name for the system dictionary), so a locator written either way matches.
      if (locators_[id] == name || RecordedDictionaryName(locators_[id]) == name) {
        return static_cast<uint32_t>(id);
      }
    }
    return kUnknownDictID;
  }
  return kUnknownDictID;
}

DictionaryIdentities GetDictionaryIdentities(LocalPreferences& preferences) {
  LocalDictionarySet set = preferences.GetDictionary();
  return DictionaryIdentities(std::move(set.record),
                              GetDictionaryLocators(preferences.Preferences()));
}

std::vector<DictSourceRecord> RemapDictIDs(const DictionaryIdentities& identities,
                                           const std::vector<DictSourceRecord>& records) {
  std::vector<DictSourceRecord> remapped = records;
  for (DictSourceRecord& record : remapped) {
    record.SetDictID(record.HasInfo() ? identities.DictionaryIdOf(record.GetDictID())
                                      : kUnknownDictID);
  }
  return remapped;
}
