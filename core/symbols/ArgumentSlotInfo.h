// One argument place of a word: flag bits, semantic class codes and literal words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Fields are public: dictionaries, frame parsing, label parsing and scoring all fill or read them.
// Only bits 0 to 2 of flags, the codes up to their end and the words belong to the slot's value;
// copying carries exactly those.
struct ArgumentSlotInfo {
  static constexpr uint8_t kNominal = 0x01;  // describes the word itself as a noun ("N")
  static constexpr uint8_t kPresent = 0x02;  // the argument is present ("SUBJ", "OBJ1", "OBJ2")
  static constexpr uint8_t kThird = 0x04;    // set by dictionary data only; scoring counts it
  static constexpr uint8_t kValueFlags = kNominal | kPresent | kThird;

  static constexpr size_t kMaxCodes = 8;
  static constexpr size_t kWordCount = 2;
  // Bytes per word. Words from frame texts end in a zero inside them; a word read from a compiled
  // dictionary may fill all twelve bytes without one, so read words bounded by this size.
  static constexpr size_t kWordSize = 12;

  // Semantic class codes end at the first 0 unless all eight are used. An excluded class is the
  // 16-bit two's complement of its code.
  uint8_t flags = 0;
  uint16_t codes[kMaxCodes] = {};
  char words[kWordCount][kWordSize] = {};

  ArgumentSlotInfo() = default;
  ArgumentSlotInfo(const ArgumentSlotInfo& other) { *this = other; }

  // Copies the value: flag bits 0 to 2 (this slot keeps its other bits), the codes up to and
  // including the first 0, the first word, and the second word only when the first is not empty.
  // In line: the parse forest copies four slots into every node it makes.
  ArgumentSlotInfo& operator=(const ArgumentSlotInfo& other) {
    if (this == &other) return *this;
    flags = static_cast<uint8_t>((flags & ~kValueFlags) | (other.flags & kValueFlags));
    for (size_t i = 0; i < kMaxCodes; ++i) {
      codes[i] = other.codes[i];
      if (other.codes[i] == 0) break;
    }
    std::memcpy(words[0], other.words[0], kWordSize);
    if (other.words[0][0] != '\0') std::memcpy(words[1], other.words[1], kWordSize);
    return *this;
  }

  // What assigning a new slot does, without making one: clears the flag bits 0 to 2, the first
  // code and the first word.
  void ClearValue() {
    flags = static_cast<uint8_t>(flags & ~kValueFlags);
    codes[0] = 0;
    std::memset(words[0], 0, kWordSize);
  }

  // Number of codes before the first 0 (at most eight).
  size_t CodeCount() const;

  // A slot whose restriction is left to the system: its three flag bits are clear.
  bool IsAutomatic() const { return (flags & kValueFlags) == 0; }
};
