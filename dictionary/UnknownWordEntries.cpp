// Dictionary entries for unknown words.
#include "dictionary/UnknownWordEntries.h"

#include <cstring>

#include "core/CaseFolding.h"

// Compares only the tail of the word: for "BOOKS" and "s" the comparison starts at offset 5 - 1 =
// 4, the last letter.
bool WordEndsWith(const char* word, const char* suffix) {
  if (word == nullptr || suffix == nullptr) return false;
  const std::size_t wordLength = std::strlen(word);
  const std::size_t suffixLength = std::strlen(suffix);
  if (suffixLength > wordLength) return false;
  return FirstWordMatchesUpperCase(word + (wordLength - suffixLength), suffix);
}
