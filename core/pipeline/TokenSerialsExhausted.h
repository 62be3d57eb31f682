// The failure of a translation job that has used every token serial number.
#pragma once

#include <stdexcept>

// Serials are 24 bits; a job that needs more fails instead of reusing serials, which would mix
// the texts and records of different tokens in the stores.
class TokenSerialsExhausted : public std::runtime_error {
public:
  TokenSerialsExhausted();
};
