// The read-only tables that drive feature bundles: groups, feature descriptors, the groups of
// each grammar symbol and the feature value records.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// Groups are named by a 4-bit id; group 15 holds one code word instead of a bit set.
inline constexpr size_t kFeatureGroupCount = 16;
inline constexpr uint16_t kCodeGroup = 15;
// No group has more data words than this, so a bundle has at most 1 + 3 * 4 words.
inline constexpr size_t kMaxGroupWords = 4;
inline constexpr size_t kMaxBundleWords = 1 + 3 * kMaxGroupWords;

// One row of the group table.
struct FeatureGroupRow {
  uint16_t wordCount;
  uint16_t featureCount;
  uint16_t firstFeature;  // index of the group's first feature descriptor
  std::string_view name;
};

// The value a letter spells in the readable form of a feature.
struct FeatureLetter {
  char letter;
  uint8_t value;
};

// One feature: width bits (1 to 3) from bit position inside its group's words, where bit p is the
// bit with mask 0x8000 >> (p % 16) of word p / 16.
struct FeatureDescriptor {
  uint16_t width;
  uint16_t position;
  std::span<const FeatureLetter> letters;  // at most 50
};

// The group ids at positions A, B and C; 0 is no group.
using SymbolFeatureGroups = std::array<uint16_t, 3>;

// A triple of value ids, one per position; 0 leaves a position free.
using FeatureConstraint = std::array<uint16_t, 3>;

// A value record in place: flags (low byte the group; 0x100 required words follow; 0x200 forbidden
// words follow), then the required and the forbidden words, one per word of the record's group.
class FeatureValueRecord {
public:
  static constexpr uint16_t kHasRequired = 0x100;
  static constexpr uint16_t kHasForbidden = 0x200;

  FeatureValueRecord(std::span<const uint16_t> words, uint16_t groupWords)
      : words_(words), groupWords_(groupWords) {}

  uint16_t Group() const { return words_[0] & 0xFF; }
  bool HasRequired() const { return (words_[0] & kHasRequired) != 0; }
  bool HasForbidden() const { return (words_[0] & kHasForbidden) != 0; }
  // Word i of each part; 0 beyond the record's own group, so a bundle group with more words than
  // the record's group is neither required nor forbidden anything there.
  uint16_t Required(size_t i) const;
  uint16_t Forbidden(size_t i) const;
  // The word after the flags: the code itself in a record of the code group.
  uint16_t Code() const { return words_[1]; }

private:
  std::span<const uint16_t> words_;  // the flags and every word that follows them in the record
  uint16_t groupWords_;
};

// A view of the tables; the data it is built from must outlive it. Production tables are compiled
// in with the grammar; tests build small ones. The constructor checks the tables as a whole and
// throws std::invalid_argument when they do not fit together, so that the bundle operations can
// rely on group and descriptor bounds.
class FeatureTables {
public:
  FeatureTables(std::span<const FeatureGroupRow, kFeatureGroupCount> groups,
                std::span<const FeatureDescriptor> features,
                std::span<const SymbolFeatureGroups> symbolGroups,
                std::span<const uint16_t> valueWords);

  // The row of a group id; throws std::out_of_range for an id above 15. Inline, as the two
  // lookups below: bundles are measured and unpacked through them for every item the parser
  // makes.
  const FeatureGroupRow& Group(uint16_t id) const {
    if (id >= kFeatureGroupCount) ThrowNoGroup(id);
    return groups_[id];
  }

  // A feature descriptor by table index; throws std::out_of_range beyond the table.
  const FeatureDescriptor& Feature(size_t index) const {
    if (index >= features_.size()) ThrowNoFeature(index);
    return features_[index];
  }

  // The groups of a grammar symbol; (0, 0, 0) for symbols the table does not list, such as
  // anonymous symbols or codes from dictionary data that name no symbol.
  SymbolFeatureGroups GroupsOfSymbol(uint32_t symbol) const {
    if (symbol >= symbolGroups_.size()) return {0, 0, 0};
    return symbolGroups_[symbol];
  }

  // A number no other tables made in this process have (a copy keeps it, having the same
  // contents): what is worked out from the tables' contents may be kept under it.
  uint64_t Serial() const { return serial_; }

  // The record that starts at a value id (a granule index; 0 is no value). Throws
  // std::out_of_range when the id or the record's words lie beyond the table or the record names
  // no group.
  FeatureValueRecord ValueRecord(uint16_t id) const;

  // Value records live in 8-byte granules of four words.
  static constexpr size_t kGranuleWords = 4;

private:
  [[noreturn, gnu::cold]] static void ThrowNoGroup(uint16_t id);
  [[noreturn, gnu::cold]] static void ThrowNoFeature(size_t index);

  std::span<const FeatureGroupRow, kFeatureGroupCount> groups_;
  std::span<const FeatureDescriptor> features_;
  std::span<const SymbolFeatureGroups> symbolGroups_;
  std::span<const uint16_t> valueWords_;
  uint64_t serial_;
};

// The engine grammar's group table: ids, word counts, feature counts and names.
extern const std::array<FeatureGroupRow, kFeatureGroupCount> kEngineFeatureGroups;
