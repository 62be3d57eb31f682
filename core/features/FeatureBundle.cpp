// Tests, unification, packing and description of packed feature bundles.
#include "core/features/FeatureBundle.h"

#include <stdexcept>
#include <string>

#include "core/features/FeatureNameTable.h"

namespace {

// Unpacks bundles one group at a time, with GroupAt finding the words behind the head for the
// tests, the unification and the description. RunProgram combines two children into loose result
// slots, and Pack lays such slots out as words again, overlaying the rule's own values. The
// program runner turns a missing child into the empty bundle, while the constraint tests treat a
// missing bundle as a case of its own. No state is kept between calls: the caller owns the slots
// and the output buffer, and runs the program before packing.
constexpr size_t kPositions = 3;

// Position 0 sits in the top four bits, so a head of 0x1230 gives 1, 2 and 3 for positions 0, 1
// and 2.
uint16_t GroupIdAt(uint16_t head, size_t position) {
  return static_cast<uint16_t>((head >> (12 - 4 * position)) & 0xF);
}

// Bit p of a group is the bit with mask 0x8000 >> (p % 16) of word p / 16; bits beyond the
// four words read as clear and are never written.
bool TestBit(const FeatureGroupSlot& group, unsigned bit) {
  if (bit >= kMaxGroupWords * 16) return false;
  return (group.words[bit / 16] & (0x8000u >> (bit % 16))) != 0;
}

void AssignBit(FeatureGroupSlot& group, unsigned bit, bool on) {
  if (bit >= kMaxGroupWords * 16) return;
  // Bits count from the top of a word: bit 17 falls in word 1 with mask 0x4000.
  const auto mask = static_cast<uint16_t>(0x8000u >> (bit % 16));
  uint16_t& word = group.words[bit / 16];
  word = on ? static_cast<uint16_t>(word | mask) : static_cast<uint16_t>(word & ~mask);
}

// The 2-bit value that feature programs compare: 2 for the feature's first bit, 1 for its second.
unsigned TwoBitValue(const FeatureTables& tables, const FeatureGroupSlot& group, uint16_t feature) {
  // The feature number counts within its group, so the group's first row is added to reach the
  // shared feature table.
  const FeatureDescriptor& descriptor =
      tables.Feature(size_t{tables.Group(group.group).firstFeature} + feature);
  return (TestBit(group, descriptor.position) ? 2u : 0u) +
         (TestBit(group, descriptor.position + 1u) ? 1u : 0u);
}

enum class ConstraintTest { kSubsumes, kCompatible };

// Checks the positions in order and stops at the first failure. A zero constraint value skips its
// position.
bool MeetsConstraint(const FeatureTables& tables, const FeatureConstraint& constraint,
                     std::span<const uint16_t> bundle, ConstraintTest test) {
  // Element by element: the array comparison became a library call in the parser's inner loop.
  if (bundle.empty()) return constraint[0] == 0 && constraint[1] == 0 && constraint[2] == 0;
  for (size_t position = 0; position < kPositions; ++position) {
    if (constraint[position] == 0) continue;
    const FeatureValueRecord record = tables.ValueRecord(constraint[position]);
    const FeatureGroupSlot group = FeatureBundle::GroupAt(tables, bundle, position);
    // The group found in the bundle picks the kind of test, not the group the record names.
    if (group.group == kCodeGroup) {
      const uint16_t code = record.Code();
      // With 6 in the bundle and 2 in the record, the subsuming test passes because 6 & 2 is 2,
      // but the compatible test fails because 6 is not 2.
      const bool passes = test == ConstraintTest::kSubsumes ? (group.words[0] & code) == code
                                                            : group.words[0] == code;
      if (!passes) return false;
      continue;
    }
    // The bundle's own group decides how many words are compared.
    const size_t words = tables.Group(group.group).wordCount;
    for (size_t i = 0; i < words; ++i) {
      const uint16_t required = record.Required(i);
      if ((group.words[i] & required) != required) return false;
      if (test == ConstraintTest::kCompatible && (group.words[i] & record.Forbidden(i)) != 0) {
        return false;
      }
    }
  }
  return true;
}

// Selectors are two-bit fields and can hold 3, which has no slot. Throwing here keeps that value
// from indexing the result array.
size_t CheckedPosition(unsigned selector) {
  if (selector >= kPositions) throw std::out_of_range("feature program names position 3");
  return selector;
}

}  // namespace

// Groups have no stored offsets, so the word counts of the groups before the wanted one are added
// up: if A takes 1 word and B takes 2, C starts at word 1 + 1 + 2 = 4. The span is checked only as
// far as the wanted group's end.
FeatureGroupSlot FeatureBundle::GroupAt(const FeatureTables& tables,
                                        std::span<const uint16_t> bundle, size_t position) {
  if (position >= kPositions) {
    throw std::out_of_range("bundle position " + std::to_string(position) + " does not exist");
  }
  FeatureGroupSlot slot;
  if (bundle.empty()) return slot;
  const uint16_t head = bundle[0];
  size_t offset = 1;
  for (size_t before = 0; before < position; ++before) {
    offset += tables.Group(GroupIdAt(head, before)).wordCount;
  }
  slot.group = GroupIdAt(head, position);
  const size_t words = tables.Group(slot.group).wordCount;
  if (offset + words > bundle.size()) {
    throw std::invalid_argument("feature bundle is shorter than its head says");
  }
  for (size_t i = 0; i < words; ++i) slot.words[i] = bundle[offset + i];
  return slot;
}

bool FeatureBundle::SubsumesConstrained(const FeatureTables& tables,
                                        const FeatureConstraint& constraint,
                                        std::span<const uint16_t> bundle) {
  return MeetsConstraint(tables, constraint, bundle, ConstraintTest::kSubsumes);
}

bool FeatureBundle::IsCompatibleConstrained(const FeatureTables& tables,
                                            const FeatureConstraint& constraint,
                                            std::span<const uint16_t> bundle) {
  return MeetsConstraint(tables, constraint, bundle, ConstraintTest::kCompatible);
}

// Runs the instructions in order, passing values from compares to stores through two temporaries.
// After a false return, result may already hold slots from earlier instructions, and *codeMatch
// may already be true.
bool FeatureBundle::RunProgram(const FeatureTables& tables, FeatureResultSlots& result,
                               const GrammarRuleRecord& rule,
                               std::span<const uint16_t> ruleComponents,
                               std::span<const uint16_t> left, std::span<const uint16_t> right,
                               bool* codeMatch) {
  if (codeMatch != nullptr) *codeMatch = false;
  result = FeatureResultSlots{};

  const size_t start = size_t{rule.operationStart} * FeatureTables::kGranuleWords;
  // The start is tested first so that the subtraction cannot wrap around.
  if (start > ruleComponents.size() || rule.operationCount > ruleComponents.size() - start) {
    throw std::out_of_range("feature program of " + std::to_string(rule.operationCount) +
                            " words at granule " + std::to_string(rule.operationStart) +
                            " lies beyond the rule-component table");
  }
  const std::span<const uint16_t> program = ruleComponents.subspan(start, rule.operationCount);

  // An absent bundle reads as the empty one.
  static constexpr uint16_t kEmptyBundle[1] = {0};
  if (left.empty()) left = kEmptyBundle;
  if (right.empty()) right = kEmptyBundle;

  // Both temporaries outlive an instruction. Compare mode 1 sets only the two-bit value, modes 2
  // and 3 only the group, so a store must use the mode that matches its compare.
  FeatureGroupSlot temporary;
  unsigned temporaryValue = 0;
  for (size_t at = 0; at < program.size();) {
    // For example, 0x10A2 decodes to operation 1, mode 1, first 1, second 2. Bit 15 and bits 2 to
    // 4 are not read.
    const uint16_t word = program[at];
    const unsigned operation = (word >> 12) & 0x7;
    const unsigned mode = (word >> 7) & 0x1F;
    const unsigned first = (word >> 5) & 0x3;
    const unsigned second = word & 0x3;
    if (EndsProgram(word)) return true;
    uint16_t operand1 = 0;
    uint16_t operand2 = 0;
    if (mode == 1) {
      // Mode 1 takes two operand words whatever the operation, so the step is 3 words even for an
      // operation that is then ignored.
      if (program.size() - at < 3) {
        throw std::out_of_range("feature program ends inside an instruction");
      }
      operand1 = program[at + 1];
      operand2 = program[at + 2];
      at += 3;
    } else {
      at += 1;
    }

    switch (operation) {
      case 1: {  // compare the two children's groups into the temporary group
        if (mode == 0) break;
        const FeatureGroupSlot l = GroupAt(tables, left, CheckedPosition(first));
        const FeatureGroupSlot r = GroupAt(tables, right, CheckedPosition(second));
        if (mode == 1) {
          // Values 3 and 2 share 2 and go on; 2 and 1 share nothing and clash.
          temporaryValue = TwoBitValue(tables, l, operand1) & TwoBitValue(tables, r, operand2);
          if (temporaryValue == 0) return false;
        } else if (mode == 2) {
          temporary = FeatureGroupSlot{};
          temporary.group = l.group;
          if (l.group == kCodeGroup) {
            // Differing codes leave 0 here without failing the unification, unlike mode 3.
            temporary.words[0] = l.words[0] == r.words[0] ? l.words[0] : 0;
          } else {
            for (size_t i = 0; i < kMaxGroupWords; ++i) {
              temporary.words[i] = static_cast<uint16_t>(l.words[i] & r.words[i]);
            }
          }
        } else {
          // Only codes can clash in mode 3. Other groups are taken from the left child without
          // looking at the right one.
          if (l.group == kCodeGroup) {
            if (l.words[0] != r.words[0]) return false;
            if (codeMatch != nullptr) *codeMatch = true;
          }
          temporary = l;
        }
        break;
      }
      case 2:
      case 3: {  // copy a child's group into a result slot
        const std::span<const uint16_t> from = operation == 2 ? left : right;
        const FeatureGroupSlot group = GroupAt(tables, from, CheckedPosition(second));
        result[CheckedPosition(first)] = group;
        break;
      }
      case 4: {  // store into a result slot
        const size_t position = CheckedPosition(first);
        FeatureGroupSlot& slot = result[position];
        if (mode == 1) {
          // The group comes from the symbol's row, but the slot's words are kept, so several
          // stores can fill one group feature by feature.
          slot.group = tables.GroupsOfSymbol(operand2)[position];
          const FeatureDescriptor& descriptor =
              tables.Feature(size_t{tables.Group(slot.group).firstFeature} + operand1);
          // Mirrors TwoBitValue: 2 goes to the feature's first bit and 1 to its second. A zero
          // value clears both.
          AssignBit(slot, descriptor.position, (temporaryValue & 2u) != 0);
          AssignBit(slot, descriptor.position + 1u, (temporaryValue & 1u) != 0);
        } else {
          slot = temporary;
        }
        break;
      }
      default:
        break;
    }
  }
  return true;
}

// Each position takes its group from the slot unless the rule has a value there. The returned span
// points into out, so it is good only while out lives and is not packed into again.
std::span<const uint16_t> FeatureBundle::Pack(const FeatureTables& tables,
                                              const FeatureResultSlots& result,
                                              const GrammarRuleRecord& rule,
                                              std::array<uint16_t, kMaxBundleWords>& out) {
  bool anything = false;
  for (size_t position = 0; position < kPositions; ++position) {
    anything = anything || result[position].group != 0 || rule.resultValues[position] != 0;
  }
  if (!anything) return {};

  out.fill(0);
  uint16_t head = 0;
  size_t length = 1;
  for (size_t position = 0; position < kPositions; ++position) {
    const FeatureGroupSlot& slot = result[position];
    uint16_t group = slot.group;
    std::array<uint16_t, kMaxGroupWords> words = slot.words;
    if (rule.resultValues[position] != 0) {
      const FeatureValueRecord record = tables.ValueRecord(rule.resultValues[position]);
      // The record's group replaces the slot's, while the slot's words stay as the base for the
      // record's bits.
      group = record.Group();
      for (size_t i = 0; i < kMaxGroupWords; ++i) {
        // Forbidden bits are cleared last and so win: 0x8000 with 0x4000 required and 0x8000
        // forbidden gives 0x4000.
        words[i] = static_cast<uint16_t>((words[i] | record.Required(i)) & ~record.Forbidden(i));
      }
    }
    head = static_cast<uint16_t>(head | (group << (12 - 4 * position)));
    // Only as many words as the group has are written, which is the layout GroupAt relies on to
    // find the next group.
    const size_t count = tables.Group(group).wordCount;
    for (size_t i = 0; i < count; ++i) out[length++] = words[i];
  }
  out[0] = head;
  return std::span<const uint16_t>(out.data(), length);
}

std::string FeatureBundle::Describe(const FeatureTables& tables, std::span<const uint16_t> bundle,
                                    size_t position, const FeatureNameTable& names) {
  const FeatureGroupSlot group = GroupAt(tables, bundle, position);
  if (group.group == 0) return std::string();
  if (group.group == kCodeGroup) return names.NameOf(group.words[0]);
  const FeatureGroupRow& row = tables.Group(group.group);
  std::string text;
  text.reserve(row.featureCount);
  for (size_t f = 0; f < row.featureCount; ++f) {
    const FeatureDescriptor& feature = tables.Feature(size_t{row.firstFeature} + f);
    unsigned value = 0;
    for (unsigned bit = 0; bit < feature.width; ++bit) {
      // The feature's first bit ends up highest, so bits 1, 0 read as 2.
      value = (value << 1) | (TestBit(group, feature.position + bit) ? 1u : 0u);
    }
    char letter = '_';
    // The first pair with this value decides the letter.
    for (const FeatureLetter& pair : feature.letters) {
      if (pair.value == value) {
        letter = pair.letter;
        break;
      }
    }
    text.push_back(letter);
  }
  return text;
}

std::string FeatureBundle::Describe(const FeatureTables& tables, std::span<const uint16_t> bundle,
                                    size_t position) {
  return Describe(tables, bundle, position, FeatureNameTable::Instance());
}
