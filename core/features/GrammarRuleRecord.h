// The fields of a compiled grammar rule that feature bundles read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/features/FeatureTables.h"

// A rule record is 42 bytes, little-endian. The fields read here:
//
//   offset  size    field
//   14      3 x u16 result value ids, one per position (applied by FeatureBundle::Merge)
//   20      3 x u16 constraint on the left (or only) child's bundle
//   26      3 x u16 constraint on the right child's bundle
//   34      u16     length of the rule's feature program, in u16 words
//   36      u16     start of the program in the rule-component table, in 8-byte granules
//
// The other fields (symbols, flags, transfer code, weight) belong to the parser.
struct GrammarRuleRecord {
  static constexpr size_t kSize = 42;

  std::array<uint16_t, 3> resultValues{};
  FeatureConstraint leftConstraint{};
  FeatureConstraint rightConstraint{};
  uint16_t operationCount = 0;
  uint16_t operationStart = 0;

  // Reads the fields above from one record.
  static GrammarRuleRecord Read(std::span<const uint8_t, kSize> bytes);
};
