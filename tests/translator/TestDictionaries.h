// Empty dictionaries that carry given numbers, for tests of what a chain does with its
// dictionary list.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "core/model/Dictionary_EX.h"
#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"

inline std::vector<Dictionary_EX> NumberedDictionaries(std::initializer_list<uint16_t> numbers) {
  std::vector<Dictionary_EX> dictionaries;
  for (uint16_t number : numbers) {
    Dictionary_EX dictionary = MakeTemporaryDictionary();
    dictionary.GetRep()->SetDictionaryNumber(number);
    dictionaries.push_back(dictionary);
  }
  return dictionaries;
}
