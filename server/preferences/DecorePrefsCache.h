// What a preferences object keeps for the jobs that run from it: its dictionary set, opened
// once, and its decoded settings, both as they were when the cache was built.
#pragma once

#include "core/DecorePrefs.h"
#include "core/Dictionary_EX.h"

#include <cstdint>
#include <string>
#include <vector>

// The dictionaries that a preferences object names, as the dictionary opening leaves them.
struct PreferencesDictionarySet {
  bool dictionariesOpened = false;  // set after the first successful opening
  std::vector<Dictionary_EX> dictionaries;  // every dictionary opened, in locator order
  // Emptied at the start of each opening and never filled; carried for the decoded record.
  std::vector<Dictionary_EX> pendingDictionaries;
  std::vector<std::string> registeredNames;  // canonical names already registered
  std::vector<int32_t> registeredNumbers;    // their dictionary numbers, in the same order
  bool allowNoSystemDictionary = false;
};

// A value: copying it copies the dictionary handles (each copy holds its dictionaries open),
// destroying it releases them.
class DecorePrefsCache {
public:
  PreferencesDictionarySet dictionarySet;
  bool html = false;
  bool sgml = false;
  std::u16string htmlBaseURL;  // "HTMLBaseURL" when html is set, else empty
  DecorePrefs decorePrefs;
  std::u16string sgmlDocType;  // "SGMLPublicDocTypeID"
};
