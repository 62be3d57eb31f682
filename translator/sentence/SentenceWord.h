// The prepared words of a sentence and their side records: word groups and prepared phrases.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/model/FinePOS_EX.h"
#include "core/pipeline/TokenId.h"

// The token value of a word that stands for no token: serial 0xFFFFFF, kind 0.
inline constexpr TokenId kNoWordToken = 0xFFFFFF00u;

// Bits of SentenceWord::wordFlags.
inline constexpr uint8_t kDictionaryHasCapitalisedFlag = 0x01;
inline constexpr uint8_t kDictionaryHasLowerCaseFlag = 0x02;
inline constexpr uint8_t kCapitalisedInTextFlag = 0x04;  // capitalised inside its segment
inline constexpr uint8_t kAllCapitalsFlag = 0x08;
inline constexpr uint8_t kAllCapsReadingFlag = 0x10;

// Bits of SentenceWord::marks.
inline constexpr uint8_t kEmphasisMark = 0x20;  // "*all*": the asterisks around it came off
inline constexpr uint8_t kTimeSuffixSplitMark = 0x40;  // "10am": the suffix became its own word
inline constexpr uint8_t kHourValueMark = 0x80;        // and the number is at most 24

// One word of a prepared sentence. Offsets count the characters of the sentence's narrow (code
// page 1252) text; a zero-width word has start == end. Copies share the readings' entries.
struct SentenceWord {
  uint8_t wordFlags : 5 = 0;
  TokenId token = kNoWordToken;
  std::string text;  // the narrow text, or a special word such as "zxjCR"
  uint16_t start = 0;
  uint16_t end = 0;
  std::vector<FinePOS_EX> wordReadings;
  uint16_t hyphenStarts = 0;  // hyphenated compounds beginning at this word
  uint16_t hyphenEnds = 0;    // and ending at it
  uint8_t marks = 0;
  bool followedByBlank : 1 = false;  // the next raw token is a blank

  int Kind() const { return GetTokenKind(token); }
};

// Kinds of SentenceSpan24.
inline constexpr int32_t kHyphenSequenceSpan = 1;
inline constexpr int32_t kNumericHyphenSequenceSpan = 2;
inline constexpr int32_t kCapitalisedSequenceSpan = 3;

// A group of words, first to last word index.
struct SentenceSpan24 {
  int32_t kind = 0;
  std::string text;
  int16_t first = 0;
  int16_t last = 0;

  friend bool operator==(const SentenceSpan24&, const SentenceSpan24&) = default;
};

// A prepared phrase over words first to second; the driver's unknown-word list uses first for
// the word's start offset.
struct SentenceText20 {
  std::string text;
  uint16_t first = 0;
  uint16_t second = 0;

  friend bool operator==(const SentenceText20&, const SentenceText20&) = default;
};
