// One compiled grammar rule, as the parser and scoring read it.
#pragma once

#include <cstdint>

#include "core/features/GrammarRuleRecord.h"

// The 42-byte rule record, field by field (offsets in bytes):
//
//   offset  size     field
//   0       u8       flags: bit 0 variant of the result; bit 3 value that item flag 0x08 of the
//                    left (or only) part must have; bit 4 the same for the right part; bit 5 the
//                    rule applies only in cells with cell flag 0x10; bit 7 the rule has a
//                    dialog-domain probability
//   1       u8       lowest index of the span's first word at which the rule applies
//   2       u16      result grammar symbol
//   4       u16      (kept, not read by the parser)
//   6       u16      grammar symbol of the left (or only) part; the symbol whose block holds it
//   8       u16      (kept)
//   10      u16      grammar symbol of the right part; 0 in unary rules
//   12      u16      (kept)
//   14      3 x u16  result value ids
//   20      3 x u16  constraint on the left (or only) part
//   26      3 x u16  constraint on the right part
//   32      u16      transfer code of the node built from the rule
//   34      u16      length of the rule's operation list in u16 words
//   36      u16      start of the list in the operation area, in 8-byte units
//   38      f32      rule weight
struct GrammarRule {
  static constexpr uint8_t kResultVariant = 0x01;
  static constexpr uint8_t kLeftMarked = 0x08;
  static constexpr uint8_t kRightMarked = 0x10;
  static constexpr uint8_t kSpanFlagOnly = 0x20;

  uint8_t flags = 0;
  uint8_t firstWordIndex = 0;
  uint16_t resultSymbol = 0;
  uint16_t field4 = 0;
  uint16_t leftSymbol = 0;
  uint16_t field8 = 0;
  uint16_t rightSymbol = 0;
  uint16_t field12 = 0;
  GrammarRuleRecord features;  // value ids, constraints and the operation list
  uint16_t transferCode = 0;
  float weight = 0.0f;

  bool ResultVariant() const { return (flags & kResultVariant) != 0; }
  bool LeftMarked() const { return (flags & kLeftMarked) != 0; }
  bool RightMarked() const { return (flags & kRightMarked) != 0; }
  bool SpanFlagOnly() const { return (flags & kSpanFlagOnly) != 0; }
};
