// Checks and lookups of the feature-bundle tables.
#include "core/features/FeatureTables.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>

// Holds the engine's group rows and does the checking and reading of the feature tables. The
// constructor checks groups, descriptors and symbol rows once, so a later lookup has only its own
// index to check. Value records get just a size check there; ValueRecord tests a record's group
// and length when it is asked for. What it hands back is a view into the value words, from which
// Required and Forbidden pick single words.
const std::array<FeatureGroupRow, kFeatureGroupCount> kEngineFeatureGroups = {{
    {0, 0, 0, ""},
    {3, 24, 0, "XADJ"},
    {3, 24, 24, "XADV"},
    {1, 5, 48, "XART"},
    {4, 12, 53, "XAUX"},
    {4, 24, 65, "XVP"},
    {3, 15, 89, "XNP1"},
    {3, 15, 104, "XNP2"},
    {3, 24, 119, "XNP3"},
    {2, 15, 143, "XPP2"},
    {1, 6, 158, "XPLUS"},
    {1, 12, 164, "XS0"},
    {0, 0, 0, ""},
    {0, 0, 0, ""},
    {0, 0, 0, ""},
    {1, 0, 0, ""},  // the code group
}};

namespace {

constexpr size_t kMaxLetters = 50;
constexpr uint16_t kMaxWidth = 3;

[[noreturn]] void Reject(const std::string& what) {
  throw std::invalid_argument("feature tables: " + what);
}

}  // namespace

uint16_t FeatureValueRecord::Required(size_t i) const {
  if (!HasRequired() || i >= groupWords_) return 0;
  return words_[1 + i];
}

// The forbidden words follow the required ones if there are any. For a three-word group, forbidden
// word 0 is words_[4] in a record with both parts and words_[1] in one with forbidden words only.
uint16_t FeatureValueRecord::Forbidden(size_t i) const {
  if (!HasForbidden() || i >= groupWords_) return 0;
  return words_[1 + (HasRequired() ? groupWords_ : 0) + i];
}

namespace {

// The increment is atomic, so tables built on several threads at once still get different numbers;
// the first is 1.
uint64_t NextSerial() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}

}  // namespace

FeatureTables::FeatureTables(std::span<const FeatureGroupRow, kFeatureGroupCount> groups,
                             std::span<const FeatureDescriptor> features,
                             std::span<const SymbolFeatureGroups> symbolGroups,
                             std::span<const uint16_t> valueWords)
    : groups_(groups),
      features_(features),
      symbolGroups_(symbolGroups),
      valueWords_(valueWords),
      serial_(NextSerial()) {
  for (const FeatureDescriptor& feature : features_) {
    if (feature.width < 1 || feature.width > kMaxWidth) Reject("a feature is not 1 to 3 bits wide");
    // This limit holds for descriptors that no group uses, too. The last bit is 63, so a feature 3
    // bits wide may start at 61 but not at 62.
    if (feature.position + feature.width > kMaxGroupWords * 16) {
      Reject("a feature lies beyond the largest group");
    }
    if (feature.letters.size() > kMaxLetters) Reject("a feature has more than 50 letters");
  }
  for (size_t id = 0; id < kFeatureGroupCount; ++id) {
    const FeatureGroupRow& group = groups_[id];
    if (group.wordCount > kMaxGroupWords) {
      Reject("group " + std::to_string(id) + " has more than 4 words");
    }
    // The sum is the index just past the group's last descriptor. The XS0 row, with 12 features
    // from 164, needs a table of at least 176.
    if (size_t{group.firstFeature} + group.featureCount > features_.size()) {
      Reject("the features of group " + std::to_string(id) + " lie beyond the descriptor table");
    }
    for (size_t f = 0; f < group.featureCount; ++f) {
      const FeatureDescriptor& feature = features_[group.firstFeature + f];
      // Tighter than the check above: in a one-word group the features must end by bit 15. A group
      // with features but no words is rejected here as well, since a width is at least 1.
      if (feature.position + feature.width > group.wordCount * 16) {
        Reject("a feature of group " + std::to_string(id) + " lies beyond the group's words");
      }
    }
  }
  for (const SymbolFeatureGroups& row : symbolGroups_) {
    for (uint16_t group : row) {
      if (group >= kFeatureGroupCount) Reject("a symbol names a group above 15");
    }
  }
  if (valueWords_.size() % kGranuleWords != 0) Reject("value records are not whole granules");
  // Ids have 16 bits, so granule 65535 is the last one that an id can name.
  if (valueWords_.size() / kGranuleWords > 0x10000) Reject("more value granules than ids");
}

void FeatureTables::ThrowNoGroup(uint16_t id) {
  throw std::out_of_range("feature group " + std::to_string(id) + " does not exist");
}

void FeatureTables::ThrowNoFeature(size_t index) {
  throw std::out_of_range("feature " + std::to_string(index) + " is beyond the descriptor table");
}

FeatureValueRecord FeatureTables::ValueRecord(uint16_t id) const {
  const size_t start = size_t{id} * kGranuleWords;
  if (id == 0 || start >= valueWords_.size()) {
    throw std::out_of_range("feature value id " + std::to_string(id) + " names no record");
  }
  const uint16_t flags = valueWords_[start];
  const uint16_t group = flags & 0xFF;
  if (group >= kFeatureGroupCount) {
    throw std::out_of_range("feature value " + std::to_string(id) + " names group " +
                            std::to_string(group));
  }
  const size_t groupWords = groups_[group].wordCount;
  size_t length = 2;  // the flags and at least the word after them (a code record's code)
  // A three-word group with both parts takes 1 + 3 * 2 = 7 words, so its record runs on into a
  // second granule. With neither part the length stays 2, which keeps Code() within the view.
  length = std::max(length, 1 + groupWords * (((flags & FeatureValueRecord::kHasRequired) != 0) +
                                              ((flags & FeatureValueRecord::kHasForbidden) != 0)));
  // The subtraction can't wrap, because start was found to be below the table size above.
  if (length > valueWords_.size() - start) {
    throw std::out_of_range("feature value " + std::to_string(id) + " runs past the table");
  }
  return FeatureValueRecord(valueWords_.subspan(start, length), static_cast<uint16_t>(groupWords));
}
