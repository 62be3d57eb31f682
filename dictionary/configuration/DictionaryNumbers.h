// Dictionary numbers: the 16-bit number every dictionary carries says what kind of dictionary
// it is, and the engine ranks, scores and chooses rule sets by its class.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <type_traits>

// Ranges outside the shared table, both ends included.
inline constexpr uint16_t kFirstSystemDictionaryNumber = 1;
inline constexpr uint16_t kLastSystemDictionaryNumber = 99;
inline constexpr uint16_t kFirstTechnicalDictionaryNumber = 100;
inline constexpr uint16_t kLastTechnicalDictionaryNumber = 997;

// The shared table of number constants, in its fixed order.
inline constexpr std::array<uint16_t, 9> kDictionaryNumberTable = {
    1000, 4999, 10000, 30000, 30001, 32767, 30001, 30002, 30003};

// Source numbers that the result writer treats apart; not a dictionary class.
inline constexpr uint16_t kFirstSpecialSourceNumber = kDictionaryNumberTable[0];
inline constexpr uint16_t kLastSpecialSourceNumber = kDictionaryNumberTable[1];
// 10000 is also the number of a user dictionary not yet numbered; the server numbers them from
// 10001 in preference order.
inline constexpr uint16_t kFirstUserDictionaryNumber = kDictionaryNumberTable[2];
inline constexpr uint16_t kLastUserDictionaryNumber = kDictionaryNumberTable[3];
inline constexpr uint16_t kFirstTemporaryDictionaryNumber = kDictionaryNumberTable[4];
inline constexpr uint16_t kLastTemporaryDictionaryNumber = kDictionaryNumberTable[5];
// Every temporary dictionary starts with this number.
inline constexpr uint16_t kNewTemporaryDictionaryNumber = kDictionaryNumberTable[6];
// The two temporary dictionaries of a sentence's state.
inline constexpr uint16_t kSentenceUnknownWordsDictionaryNumber = kDictionaryNumberTable[7];
inline constexpr uint16_t kSentenceRecognisedFormsDictionaryNumber = kDictionaryNumberTable[8];

// 0 for system dictionaries (1 to 99) and every number of no other class, 1 for user
// dictionaries (10000 to 30000), 2 for technical dictionaries (100 to 997), 3 for 30002 and 4
// for 30003.
int ClassifyDictionaryNumber(uint16_t number);

bool IsDictionaryNumberIn1To99(uint16_t number);
bool IsDictionaryNumberIn100To997(uint16_t number);
bool IsDictionaryNumberIn10000To30000(uint16_t number);

// The same questions asked of a dictionary handle (Dictionary_EX or anything else that tells
// its number).
template <typename Dictionary>
concept NumberedDictionary = requires(Dictionary& dictionary) {
  { dictionary.GetDictionaryNumber() } -> std::convertible_to<uint16_t>;
};

template <typename Dictionary>
  requires NumberedDictionary<std::remove_reference_t<Dictionary>>
int ClassifyDictionaryNumber(Dictionary&& dictionary) {
  return ClassifyDictionaryNumber(static_cast<uint16_t>(dictionary.GetDictionaryNumber()));
}
template <typename Dictionary>
  requires NumberedDictionary<std::remove_reference_t<Dictionary>>
bool IsDictionaryNumberIn1To99(Dictionary&& dictionary) {
  return IsDictionaryNumberIn1To99(static_cast<uint16_t>(dictionary.GetDictionaryNumber()));
}
template <typename Dictionary>
  requires NumberedDictionary<std::remove_reference_t<Dictionary>>
bool IsDictionaryNumberIn100To997(Dictionary&& dictionary) {
  return IsDictionaryNumberIn100To997(static_cast<uint16_t>(dictionary.GetDictionaryNumber()));
}
template <typename Dictionary>
  requires NumberedDictionary<std::remove_reference_t<Dictionary>>
bool IsDictionaryNumberIn10000To30000(Dictionary&& dictionary) {
  return IsDictionaryNumberIn10000To30000(static_cast<uint16_t>(dictionary.GetDictionaryNumber()));
}
