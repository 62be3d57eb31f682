// Hands out fresh tokens of a translation chain: serial numbers from 1 upwards.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/pipeline/TokenId.h"

// One per chain, shared by its producing stages; any thread that runs the chain may call it.
class TokenIdAllocator {
public:
  static constexpr uint32_t kMaxSerial = 0xFFFFFF;

  TokenIdAllocator() = default;
  // Starts as if lastSerial tokens had been made (at most kMaxSerial); lets tests reach the end
  // of the serial range quickly.
  explicit TokenIdAllocator(uint32_t lastSerial);

  TokenIdAllocator(const TokenIdAllocator&) = delete;
  TokenIdAllocator& operator=(const TokenIdAllocator&) = delete;

  // Writes the next serial shifted left by 8, OR the low byte of kind, to *result and returns
  // result. Throws TokenSerialsExhausted once kMaxSerial serials are used, every time after.
  TokenId* NewToken(TokenId* result, int kind);

private:
  std::atomic<uint32_t> counter_{0};  // the last serial handed out
};
