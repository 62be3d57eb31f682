/*
 * Picks single letters out of a grammar code by fixed position and looks them up in a letter list.
 * A missing number letter gives -1 because 0 already means "S".
 */
#include "translator/matching/CodeLetters.h"

#include "dictionary/codes/CodeAlphabet.h"

std::string CharAt(std::string_view text, size_t index) {
  return index < text.size() ? std::string(1, text[index]) : std::string();
}

uint32_t CategoryLetterIndex(std::string_view code) {
  if (code.empty()) return 0;
  const int index = POSLetters.CodeOf(CharAt(code, 0));
  return index < 0 ? 0 : static_cast<uint32_t>(index);
}

int32_t NumberLetterIndex(std::string_view code) {
  const std::string letter = CharAt(code, 2);
  if (letter.empty()) return -1;
  return NumberLetters.CodeOf(letter);
}
