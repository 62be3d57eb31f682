// Hands out fresh tokens of a translation chain: serial numbers from 1 upwards.
#include "core/pipeline/TokenIdAllocator.h"

#include <stdexcept>

#include "core/pipeline/TokenSerialsExhausted.h"

TokenIdAllocator::TokenIdAllocator(uint32_t lastSerial) : counter_(lastSerial) {
  if (lastSerial > kMaxSerial) {
    throw std::invalid_argument("a token allocator cannot start beyond the last 24-bit serial");
  }
}

TokenId* TokenIdAllocator::NewToken(TokenId* result, int kind) {
  if (result == nullptr) throw std::invalid_argument("NewToken needs a place for the token");
  platform::CriticalSectionHolder hold(lock_);
  if (counter_ >= kMaxSerial) throw TokenSerialsExhausted();
  ++counter_;
  *result = (counter_ << 8) | (static_cast<uint32_t>(kind) & 0xFFu);
  return result;
}
