// One item of a chart cell: a lexical reading of the cell's span, or an item the parser derived.
#pragma once

#include <cstdint>

// Bits of ChartItem::flags.
inline constexpr uint8_t kItemExcludedFlag = 0x01;          // excluded, or not its entry's best
inline constexpr uint8_t kItemMoreAlternativesFlag = 0x02;  // the next item is another derivation
                                                            // of the same entry
inline constexpr uint8_t kItemVariantFlag = 0x04;           // the reading's primed form
inline constexpr uint8_t kItemRuleMatchFlag = 0x08;         // the reading's lexical flag
inline constexpr uint8_t kItemPreferredFlag = 0x10;         // effective priority class 1 or 4
inline constexpr uint8_t kItemRequiredCategoryFlag = 0x40;  // agrees with the cell's required
                                                            // category; only while it is built
inline constexpr uint8_t kItemPriorityFlag = 0x80;          // effective priority class 2 or 5

// Values of ChartItem::split besides the binary splits 0 to 253.
inline constexpr uint8_t kLexicalItemSplit = 0xFE;
inline constexpr uint8_t kUnaryItemSplit = 0xFF;

// Lexical analysis writes lexical items with only the flags, the split and the reading index set;
// the parser fills the symbol, the bundle and the score and writes its derived items in the same
// record.
struct ChartItem {
  uint16_t grammarSymbol = 0;  // without the variant bit
  uint16_t bundleOffset = 0;   // in the cell's feature store; 0 = none
  uint8_t flags = 0;
  uint8_t split = 0;
  // Lexical item: the index of its reading in the sentence state's readings. Binary item: the
  // left part's item in the left cell; unary item: the part's item in the same cell.
  uint16_t firstIndex = 0;
  uint16_t secondIndex = 0;  // binary item: the right part's item in the right cell
  uint16_t ruleIndex = 0;    // 0 for lexical items
  float score = 0.0f;

  bool IsLexical() const { return split == kLexicalItemSplit; }
  // The symbol as grammar rules and symbol lists name it: grammar symbol x 2 + variant bit.
  uint16_t EncodedSymbol() const {
    return static_cast<uint16_t>(grammarSymbol * 2 + ((flags & kItemVariantFlag) != 0 ? 1 : 0));
  }
  bool operator==(const ChartItem&) const = default;
};
