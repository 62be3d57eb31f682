// The dictionary IDs that clients see: the position of a dictionary's locator among the numbered
// dictionary preferences.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "server/engine/LocalPreferences.h"
#include "server/translation/jobs/DictSourceRecord.h"

class DictionaryIdentities {
public:
  // set: the names and numbers the dictionary opening registered; locators: the preferences'
  // dictionary locators in tag order.
  DictionaryIdentities(DictionaryListRecord set, std::vector<std::string> locators)
      : set_(std::move(set)), locators_(std::move(locators)) {}

  // The client's ID of the dictionary with this number (its low 16 bits count): the number's
  // registered name is looked for among the locators, each taken as written or in the
  // registered (canonical) form the opening gives it. kUnknownDictID when the set does not
  // know the number or no locator names it.
  uint32_t DictionaryIdOf(uint32_t dictionaryNumber) const;

private:
  DictionaryListRecord set_;
  std::vector<std::string> locators_;
};

// The identities of the preferences' dictionary set; throws as the accessor does.
DictionaryIdentities GetDictionaryIdentities(LocalPreferences& preferences);

// Copies of the records whose DictID (the core's dictionary number) is replaced by the client's
// dictionary ID; a record without a word entry gets kUnknownDictID.
std::vector<DictSourceRecord> RemapDictIDs(const DictionaryIdentities& identities,
                                           const std::vector<DictSourceRecord>& records);
