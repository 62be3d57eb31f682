// Building ordered sets of UTF-16 strings from static word arrays.
#include "core/text/StringSet.h"

StringSet StringSet::FromArray(const char16_t* const* array) {
  StringSet set;
  if (array == nullptr) return set;
  for (; *array != nullptr; ++array) set.emplace(*array);
  return set;
}
