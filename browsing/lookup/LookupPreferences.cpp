// The shared preferences accessor of a lookup and its result entries.
#include "browsing/lookup/LookupPreferences.h"

#include "browsing/WideStringACP.h"

#include <memory>

using namespace platform;

// Makes, copies and reads the record that a lookup shares with its result entries.
// MakeLookupPreferences takes a reference on the preferences object and gives the handle this
// clone function. A clone copies the dictionary list and adds a reference to each non-null object,
// so it does not lean on the references of its source.
LookupPreferencesRecord* CloneLookupPreferencesRecord(const LookupPreferencesRecord& record) {
  auto clone = std::make_unique<LookupPreferencesRecord>();
  clone->dictionaries = record.dictionaries;
  clone->first = record.first;
  if (clone->first != nullptr) clone->first->AddRef();
  clone->second = record.second;
  if (clone->second != nullptr) clone->second->AddRef();
  return clone.release();
}

LookupPreferences MakeLookupPreferences(IUnknown* preferences, DictionaryListRecord dictionaries) {
  auto record = std::make_unique<LookupPreferencesRecord>();
  record->dictionaries = std::move(dictionaries);
  record->first = preferences;
  if (preferences != nullptr) preferences->AddRef();
  return LookupPreferences(record.release(), &CloneLookupPreferencesRecord);
}

std::u16string DictionaryNameForNumber(const LookupPreferencesRecord& record, uint16_t number) {
  const DictionaryListRecord& list = record.dictionaries;
  // Stops at the end of the shorter list, so a number without a name is not found. If a number is
  // listed twice, the first one wins.
  for (size_t i = 0; i < list.numbers.size() && i < list.names.size(); ++i) {
    if (list.numbers[i] == number) return MakeWideStringACP(list.names[i]);
  }
  return {};
}
