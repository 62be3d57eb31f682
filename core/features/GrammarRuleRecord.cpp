// Reading of the feature fields of a compiled grammar rule.
#include "core/features/GrammarRuleRecord.h"

namespace {

// Picks the feature fields out of a rule's raw bytes at fixed offsets. Numbers are put together
// byte by byte, low byte first, so neither the host's byte order nor the record's alignment
// matters: bytes 34 12 (hex) give 0x1234.
uint16_t ReadU16(std::span<const uint8_t, GrammarRuleRecord::kSize> bytes, size_t offset) {
  return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

std::array<uint16_t, 3> ReadTriple(std::span<const uint8_t, GrammarRuleRecord::kSize> bytes,
                                   size_t offset) {
  return {ReadU16(bytes, offset), ReadU16(bytes, offset + 2), ReadU16(bytes, offset + 4)};
}

}  // namespace

GrammarRuleRecord GrammarRuleRecord::Read(std::span<const uint8_t, kSize> bytes) {
  GrammarRuleRecord rule;
  rule.resultValues = ReadTriple(bytes, 14);
  rule.leftConstraint = ReadTriple(bytes, 20);
  rule.rightConstraint = ReadTriple(bytes, 26);
  // The right constraint ends at byte 31; bytes 32 and 33 are skipped.
  rule.operationCount = ReadU16(bytes, 34);
  rule.operationStart = ReadU16(bytes, 36);
  return rule;
}
