// One item of a chart cell: a lexical reading, or a derivation the parser built.
#pragma once

#include <cstdint>

// Flags of a chart item.
inline constexpr uint8_t kItemExcluded = 0x01;    // or an alternative that is not its entry's best
inline constexpr uint8_t kItemMoreFollow = 0x02;  // another alternative of the same entry follows
inline constexpr uint8_t kItemVariant = 0x04;     // the variant bit of the encoded symbol
inline constexpr uint8_t kItemRuleMatch = 0x08;   // matched against rule flag bits 3 and 4
inline constexpr uint8_t kItemPreferred = 0x10;   // kept through unary rules
inline constexpr uint8_t kItemAgreesRequired = 0x40;  // only while its cell is built
inline constexpr uint8_t kItemPriority = 0x80;        // kept through unary and binary rules

// Values of ChartItem::split besides the binary splits 0 to 253.
inline constexpr uint8_t kLexicalSplit = 254;
inline constexpr uint8_t kUnarySplit = 255;

struct ChartItem {
  uint16_t symbol = 0;  // grammar symbol, without the variant bit
  uint16_t bundle = 0;  // offset of the feature bundle in the cell's store; 0 = none
  uint8_t flags = 0;
  uint8_t split = kLexicalSplit;
  uint16_t first = 0;   // lexical: reading index; binary: left item; unary: part item
  uint16_t second = 0;  // binary: right item; unary: 65535
  uint16_t rule = 0;    // the rule that built it; 0 for lexical items
  float score = 0.0f;

  uint16_t EncodedSymbol() const {
    return static_cast<uint16_t>(symbol * 2 + ((flags & kItemVariant) != 0 ? 1 : 0));
  }
  bool operator==(const ChartItem&) const = default;
};
