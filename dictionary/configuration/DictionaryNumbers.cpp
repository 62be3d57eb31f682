// Classes of dictionary numbers.
#include "dictionary/configuration/DictionaryNumbers.h"

// Sorts dictionary numbers into classes by ranges with both ends included and by two single
// numbers. Each predicate tests one range, and ClassifyDictionaryNumber tries them in turn and
// falls back to 0, so 998 and 30001 share a class with 1 to 99.
bool IsDictionaryNumberIn1To99(uint16_t number) {
  return number >= kFirstSystemDictionaryNumber && number <= kLastSystemDictionaryNumber;
}

bool IsDictionaryNumberIn100To997(uint16_t number) {
  return number >= kFirstTechnicalDictionaryNumber && number <= kLastTechnicalDictionaryNumber;
}

bool IsDictionaryNumberIn10000To30000(uint16_t number) {
  return number >= kFirstUserDictionaryNumber && number <= kLastUserDictionaryNumber;
}

int ClassifyDictionaryNumber(uint16_t number) {
  // The order of the tests is part of the definition.
  if (IsDictionaryNumberIn1To99(number)) return 0;
  if (IsDictionaryNumberIn10000To30000(number)) return 1;
  if (IsDictionaryNumberIn100To997(number)) return 2;
  if (number == kSentenceUnknownWordsDictionaryNumber) return 3;
  if (number == kSentenceRecognisedFormsDictionaryNumber) return 4;
  return 0;
}
