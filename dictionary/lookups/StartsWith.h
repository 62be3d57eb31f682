// The byte-for-byte prefix test that rule sets, the inflection lookup and the translation core
// share.
#pragma once

#include <cstring>

// True when text begins with prefix, compared byte for byte; an empty prefix always matches.
// Both are zero-terminated and must not be null.
inline bool StartsWith(const char* text, const char* prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}
