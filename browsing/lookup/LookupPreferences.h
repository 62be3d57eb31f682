// The preferences accessor that a lookup shares with every result entry it hands out: the
// preferences object and the names under which it lists its dictionaries.
#pragma once

#include "core/system/CountedComPair.h"
#include "platform/Com.h"
#include "server/engine/LocalPreferences.h"

#include <cstdint>
#include <string>

// first: the preferences object (a reference), second: unused (null). The dictionary list is the
// one the lookup decoded, so result entries can name their dictionary after the lookup ends.
struct LookupPreferencesRecord {
  platform::IUnknown* first = nullptr;
  platform::IUnknown* second = nullptr;
  DictionaryListRecord dictionaries;
};

using LookupPreferences = CountedComPair<LookupPreferencesRecord>;

// A record of its own with references of its own.
LookupPreferencesRecord* CloneLookupPreferencesRecord(const LookupPreferencesRecord& record);

// A handle over a new record for the preferences object and its decoded dictionary list.
LookupPreferences MakeLookupPreferences(platform::IUnknown* preferences,
                                        DictionaryListRecord dictionaries);

// The name the list records for the dictionary number, widened from the system code page; empty
// when the number is not listed.
std::u16string DictionaryNameForNumber(const LookupPreferencesRecord& record, uint16_t number);
