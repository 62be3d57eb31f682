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
  // Every token of a chain comes from here: one compare-and-swap costs less than a lock, and
  // the serial never passes the last one however many threads ask at once.
  uint32_t last = counter_.load(std::memory_order_relaxed);
  do {
    if (last >= kMaxSerial) throw TokenSerialsExhausted();
  } while (!counter_.compare_exchange_weak(last, last + 1, std::memory_order_relaxed));
  *result = ((last + 1) << 8) | (static_cast<uint32_t>(kind) & 0xFFu);
  return result;
}
