// The token value that stages pass between them: a kind in the low 8 bits and a serial number in
// the high 24 bits.
#pragma once

#include <cstdint>

using TokenId = uint32_t;

// Stores key their records by the serial, so a token whose kind a later stage changes keeps its
// text and records.
constexpr int GetTokenKind(TokenId token) { return static_cast<int>(token & 0xFFu); }
constexpr uint32_t GetTokenSerial(TokenId token) { return token >> 8; }
