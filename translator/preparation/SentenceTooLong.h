// The error of a sentence that the 16-bit offsets of its word records cannot cover.
#pragma once

#include <stdexcept>

// Thrown by sentence preparation; the driver passes such a sentence on untranslated.
class SentenceTooLong : public std::length_error {
 public:
  SentenceTooLong();
};
