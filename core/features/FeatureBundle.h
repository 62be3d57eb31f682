// Packed feature bundles of chart items: constraint tests, unification under a rule's feature
// program, packing of the result and the readable form.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/features/FeatureTables.h"
#include "core/features/GrammarRuleRecord.h"

class FeatureNameTable;

// One position of an unpacked bundle: the group id and room for the largest group's words.
struct FeatureGroupSlot {
  uint16_t group = 0;
  std::array<uint16_t, kMaxGroupWords> words{};

  bool operator==(const FeatureGroupSlot&) const = default;
};

// The unpacked result of a unification: positions A, B and C.
using FeatureResultSlots = std::array<FeatureGroupSlot, 3>;

// A packed bundle is a run of u16 words: the head (group ids of positions A, B and C in bits 12-15,
// 8-11 and 4-7; bits 0-3 zero), then the data words of the groups at A, B and C, each as many as
// its group has. Functions take a bundle as a span of words starting at its head; an empty span
// is "no bundle", which is not the same as the empty bundle (a head of 0). A span shorter than
// its head says throws std::invalid_argument. All functions only read the tables and work on one
// thread's data.
class FeatureBundle {
public:
  // Number of words a bundle with this head takes, the head included. Inline: every bundle read
  // from a chart cell's store is measured by it.
  static size_t PackedWords(const FeatureTables& tables, uint16_t head) {
    return 1 + tables.Group(static_cast<uint16_t>(head >> 12)).wordCount +
           tables.Group(static_cast<uint16_t>((head >> 8) & 0xF)).wordCount +
           tables.Group(static_cast<uint16_t>((head >> 4) & 0xF)).wordCount;
  }

  // The group at a position (0 = A, 1 = B, 2 = C), zero-padded to four words; an absent group or
  // no bundle gives group 0. Throws std::out_of_range for a position above 2.
  static FeatureGroupSlot GroupAt(const FeatureTables& tables, std::span<const uint16_t> bundle,
                                  size_t position);

  // The bundle has every bit the constraint's records require. The code group passes when its
  // code has every bit of the record's code. No bundle passes only an all-zero constraint.
  static bool Subsumes(const FeatureTables& tables, const FeatureConstraint& constraint,
                       std::span<const uint16_t> bundle) {
    return Unconstrained(constraint) || SubsumesConstrained(tables, constraint, bundle);
  }

  // As Subsumes, and no forbidden bit is set, and the code group's code equals the record's.
  static bool IsCompatible(const FeatureTables& tables, const FeatureConstraint& constraint,
                           std::span<const uint16_t> bundle) {
    return Unconstrained(constraint) || IsCompatibleConstrained(tables, constraint, bundle);
  }

  // Runs the rule's feature program, read from ruleComponents (the rule-component table, u16
  // words in 8-byte granules), over the two children into result, which is cleared first. No left
  // or right bundle reads as the empty bundle; a rule with one child passes no right bundle.
  // Returns false when the features clash. Sets *codeMatch (when given) when a code comparison
  // matched. Throws std::out_of_range when the program lies beyond the table, ends inside an
  // instruction, or names position 3.
  // Inline: the parser unifies every pair of items a rule joins, and most rules' programs are
  // empty or end at once; such a program is answered here without the call.
  static bool Unify(const FeatureTables& tables, FeatureResultSlots& result,
                    const GrammarRuleRecord& rule, std::span<const uint16_t> ruleComponents,
                    std::span<const uint16_t> left, std::span<const uint16_t> right,
                    bool* codeMatch = nullptr) {
    if (ProgramIsEmpty(rule, ruleComponents)) {
      if (codeMatch != nullptr) *codeMatch = false;
      result = FeatureResultSlots{};
      return true;
    }
    return RunProgram(tables, result, rule, ruleComponents, left, right, codeMatch);
  }

  // Whether the rule's feature program does nothing: Unify then clears the result and succeeds
  // whatever the bundles.
  static bool ProgramIsEmpty(const GrammarRuleRecord& rule,
                             std::span<const uint16_t> ruleComponents) {
    const size_t start = size_t{rule.operationStart} * FeatureTables::kGranuleWords;
    return start <= ruleComponents.size() && rule.operationCount <= ruleComponents.size() - start &&
           (rule.operationCount == 0 || EndsProgram(ruleComponents[start]));
  }

  // Packs the result into out, applying the rule's result values, and returns the packed words;
  // returns no bundle (an empty span) when no slot holds a group and the rule has no result value.
  // Inline for the same reason as Unify: that last case is the common one.
  static std::span<const uint16_t> Merge(const FeatureTables& tables,
                                         const FeatureResultSlots& result,
                                         const GrammarRuleRecord& rule,
                                         std::array<uint16_t, kMaxBundleWords>& out) {
    if ((result[0].group | result[1].group | result[2].group | rule.resultValues[0] |
         rule.resultValues[1] | rule.resultValues[2]) == 0) {
      return {};
    }
    return Pack(tables, result, rule, out);
  }

  // The readable form of the group at a position: empty for an absent group, the name of the
  // code for the code group, otherwise one letter per feature ("_" for a value without a letter).
  static std::string Describe(const FeatureTables& tables, std::span<const uint16_t> bundle,
                              size_t position, const FeatureNameTable& names);
  // The same, naming codes through the process's FeatureNameTable.
  static std::string Describe(const FeatureTables& tables, std::span<const uint16_t> bundle,
                              size_t position);

 private:
  // Most rules constrain nothing, and the parser asks for every pair of items: such a constraint
  // is answered without a call.
  static bool Unconstrained(const FeatureConstraint& constraint) {
    return (constraint[0] | constraint[1] | constraint[2]) == 0;
  }
  static bool SubsumesConstrained(const FeatureTables& tables, const FeatureConstraint& constraint,
                                  std::span<const uint16_t> bundle);
  static bool IsCompatibleConstrained(const FeatureTables& tables,
                                      const FeatureConstraint& constraint,
                                      std::span<const uint16_t> bundle);
  // A program word whose mode field is above 3 ends the program.
  static bool EndsProgram(uint16_t word) { return ((word >> 7) & 0x1F) > 3; }
  static bool RunProgram(const FeatureTables& tables, FeatureResultSlots& result,
                         const GrammarRuleRecord& rule, std::span<const uint16_t> ruleComponents,
                         std::span<const uint16_t> left, std::span<const uint16_t> right,
                         bool* codeMatch);
  static std::span<const uint16_t> Pack(const FeatureTables& tables,
                                        const FeatureResultSlots& result,
                                        const GrammarRuleRecord& rule,
                                        std::array<uint16_t, kMaxBundleWords>& out);
};
