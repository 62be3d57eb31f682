// The settings record that the translation core shares across the process. Only its first word
// is used outside the core: a job clears it when it gives its translation gate back.
#pragma once

#include <cstdint>

class SharedSettingsRecord {
 public:
  // Sets the first word to 0. Never fails; safe from any thread.
  static void Reset();

  static uint32_t FirstWord();
  static void SetFirstWord(uint32_t value);
};
