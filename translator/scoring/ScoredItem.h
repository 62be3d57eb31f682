// The record that describes one candidate analysis of a span while it is scored.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/symbols/ArgumentSlotInfo.h"
#include "core/model/HandlePair.h"

// Bits of ScoredItem::flags.
inline constexpr uint16_t kScoredVariantFlag = 0x0001;       // chart item flag 0x04
inline constexpr uint16_t kScoredRuleMatchFlag = 0x0002;     // chart item flag 0x08
inline constexpr uint16_t kScoredLexicalFlag = 0x0004;       // one reading with one translation
inline constexpr uint16_t kScoredContentFlag = 0x0008;       // named symbol, not a function symbol
inline constexpr uint16_t kScoredAuxiliaryFlag = 0x0010;     // anonymous symbol (15000 and up)
inline constexpr uint16_t kScoredSequenceSpanFlag = 0x0020;  // cell flag 0x10
inline constexpr uint16_t kScoredRawWordsFlag = 0x0040;      // uncovered span kept as source text
inline constexpr uint16_t kScoredOpenCommaListFlag = 0x0080;
inline constexpr uint16_t kScoredLearnedFlag = 0x0100;         // a learned weight was applied
inline constexpr uint16_t kScoredHyphenBoundaryFlag = 0x0200;  // cell flag 0x800

// No rule: the derivation was not made by a grammar rule.
inline constexpr uint16_t kNoRule = 0xFFFF;

struct ScoredItem {
  uint32_t symbol = 0;
  uint16_t featureOffset = 0;
  uint16_t flags = 0;
  // Lexical items only. Held in place: every leaf of the forest has one, and one on the heap cost
  // an allocation each.
  std::optional<HandlePair> readings;
  uint16_t lengthMinusOne = 0;
  uint16_t lastWord = 0;
  uint8_t length = 0;
  uint8_t conjunctCount = 0;
  float balance = 0.0f;
  std::array<ArgumentSlotInfo, 4> slots{};

  ScoredItem() = default;
  ScoredItem(const ScoredItem& other) { *this = other; }
  ScoredItem(ScoredItem&&) noexcept = default;
  ScoredItem& operator=(ScoredItem&&) noexcept = default;
  ScoredItem& operator=(const ScoredItem& other) {
    if (this == &other) return *this;
    symbol = other.symbol;
    featureOffset = other.featureOffset;
    flags = other.flags;
    readings = other.readings;
    lengthMinusOne = other.lengthMinusOne;
    lastWord = other.lastWord;
    length = other.length;
    conjunctCount = other.conjunctCount;
    balance = other.balance;
    slots = other.slots;
    return *this;
  }

  // What assigning a new record does, without making one (the scorer starts a record for every
  // derivation it scores).
  void Clear() {
    symbol = 0;
    featureOffset = 0;
    flags = 0;
    readings.reset();
    lengthMinusOne = 0;
    lastWord = 0;
    length = 0;
    conjunctCount = 0;
    balance = 0.0f;
    for (ArgumentSlotInfo& slot : slots) slot.ClearValue();
  }

  bool IsLexical() const { return (flags & kScoredLexicalFlag) != 0; }
};
