// An ordered set of UTF-16 strings, built from the null-terminated word arrays of static tables.
#pragma once

#include <set>
#include <string>

// Ordered by code units. It adds no state to std::set, only the way static tables build one.
struct StringSet : std::set<std::u16string> {
  using std::set<std::u16string>::set;

  // Builds the set from an array of zero-terminated strings ended by a null entry. A null array or
  // a null first entry gives an empty set.
  static StringSet FromArray(const char16_t* const* array);
};
