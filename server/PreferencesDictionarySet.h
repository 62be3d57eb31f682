// The dictionaries that a preferences object names, as the dictionary opening leaves them.
#pragma once

#include "core/model/Dictionary_EX.h"

#include <cstdint>
#include <string>
#include <vector>

// A value: copying it copies the dictionary handles (each copy holds its dictionaries open),
// destroying it releases them.
struct PreferencesDictionarySet {
  bool dictionariesOpened = false;  // set after the first successful opening
  std::vector<Dictionary_EX> dictionaries;  // every dictionary opened, in locator order
  // Emptied at the start of each opening and never filled; carried for the decoded record.
  std::vector<Dictionary_EX> pendingDictionaries;
  std::vector<std::string> registeredNames;  // canonical names already registered
  std::vector<int32_t> registeredNumbers;    // their dictionary numbers, in the same order
  bool allowNoSystemDictionary = false;
};
