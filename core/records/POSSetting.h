// A part-of-speech setting: a stretch of a sentence whose part of speech the client fixed.
#pragma once

#include <cstdint>

// The low byte of the code is the setting (1 to 6 single parts of speech, 0x41 to 0x45 phrase
// kinds, 0x81 a group); bit 0x8000 marks the stretch as left untranslated and may come with a
// setting. Offsets are characters of the sentence, the end exclusive.
struct POSSetting {
  uint16_t code = 0;
  uint16_t start = 0;
  uint16_t end = 0;

  friend bool operator==(const POSSetting&, const POSSetting&) = default;
};

inline constexpr uint16_t kPOSLiteralFlag = 0x8000;
