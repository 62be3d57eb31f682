// Fixed lists of names in which a name's code is its position: the Spanish part-of-speech
// letters, the number letters and the semantic class names.
#pragma once

#include <cstddef>
#include <string_view>

struct CodeAlphabet {
  const char* const* names;  // ends with a null pointer
  size_t count;

  // The position of the first name equal to this one byte for byte, or -1 when none is.
  int CodeOf(std::string_view name) const;

  // The name of a code, or null for a code outside the list (codes may come from dictionary data).
  const char* NameOf(size_t code) const { return code < count ? names[code] : nullptr; }
};

// "<<BAD>>", "<<UNKNOWN>>", "A", "N", "P", ... "B": 19 Spanish part-of-speech letters.
extern const CodeAlphabet POSLetters;

// "S", "P": singular and plural.
extern const CodeAlphabet NumberLetters;
