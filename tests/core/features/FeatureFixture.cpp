// Feature-bundle tables built in code for the feature tests.
#include "FeatureFixture.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

namespace feature_fixture {
namespace {

// Builds one set of feature tables in memory and hands every caller the same instance.
// BuildFeatures fills the descriptors in group order and then overwrites chosen ones by index,
// while ValueBuilder packs the value records into fixed-size granules whose index becomes the
// value id. Data owns the resulting vectors and passes them to the tables as its last member,
// after the ids have been checked against the header's constants. Bundle is independent of this
// state and only packs words.
constexpr FeatureLetter kOneBit[] = {{'0', 1}, {'1', 0}};
constexpr FeatureLetter kTwoBits[] = {{'_', 0}, {'a', 1}, {'b', 2}};
// The values 2, 3, 5 and 7 fit in three bits but have no letter here.
constexpr FeatureLetter kThreeBits[] = {{'1', 4}, {'2', 6}, {'0', 1}, {'_', 0}};
constexpr FeatureLetter kArtNumber[] = {{'S', 2}, {'P', 1}, {'C', 3}, {'D', 1}};
constexpr FeatureLetter kArtDigits[] = {{'0', 0}, {'1', 1}, {'2', 2}, {'3', 3},
                                        {'4', 4}, {'5', 5}, {'6', 6}};
constexpr FeatureLetter kS0Last[] = {{'_', 0}, {'S', 1}, {'P', 2}, {'C', 3}};

FeatureDescriptor Describe(uint16_t width, uint16_t position) {
  switch (width) {
    case 1:
      return {width, position, kOneBit};
    case 2:
      return {width, position, kTwoBits};
    default:
      return {width, position, kThreeBits};
  }
}

std::vector<FeatureDescriptor> BuildFeatures() {
  std::vector<FeatureDescriptor> features;
  for (uint16_t id = 0; id < kFeatureGroupCount; ++id) {
    const FeatureGroupRow& group = kEngineFeatureGroups[id];
    for (uint16_t k = 0; k < group.featureCount; ++k) {
      // Default layout, two bits per feature: k = 8 starts at bit 16.
      features.push_back(Describe(2, static_cast<uint16_t>(2 * k)));
    }
  }
  // Group 1 (features 0 to 23).
  features[0] = Describe(1, 0);
  // Bits 1 and 2, then bits 3 to 5, so the loop below starts at bit 6 and its last feature (k =
  // 23) at bit 46.
  features[1] = Describe(2, 1);
  features[2] = Describe(3, 3);
  for (uint16_t k = 3; k < 24; ++k)
    features[k] = Describe(2, static_cast<uint16_t>(6 + 2 * (k - 3)));
  // Group 3 (features 48 to 52).
  features[48] = Describe(1, 0);
  features[49] = {2, 1, kArtNumber};
  features[50] = Describe(1, 3);
  features[51] = Describe(1, 4);
  features[52] = {3, 5, kArtDigits};
  // Group 11 (features 164 to 175).
  for (uint16_t k = 0; k < 11; ++k) features[164 + k] = Describe(1, k);
  // Bits 11 to 13 stay unused between the one-bit features and this one.
  features[175] = {2, 14, kS0Last};
  return features;
}

class ValueBuilder {
public:
  // The zero granule at the front keeps id 0 from being given to a record.
  ValueBuilder() : words_(FeatureTables::kGranuleWords, 0) {}

  uint16_t Add(uint16_t group, std::vector<uint16_t> required, std::vector<uint16_t> forbidden) {
    // Exact only because each Add pads to a whole granule before it returns.
    const auto id = static_cast<uint16_t>(words_.size() / FeatureTables::kGranuleWords);
    uint16_t flags = group;
    if (!required.empty()) flags |= FeatureValueRecord::kHasRequired;
    if (!forbidden.empty()) flags |= FeatureValueRecord::kHasForbidden;
    words_.push_back(flags);
    words_.insert(words_.end(), required.begin(), required.end());
    words_.insert(words_.end(), forbidden.begin(), forbidden.end());
    while (words_.size() % FeatureTables::kGranuleWords != 0) words_.push_back(0);
    return id;
  }

  std::vector<uint16_t> Take() { return std::move(words_); }

private:
  std::vector<uint16_t> words_;
};

struct Data {
  std::vector<FeatureDescriptor> features = BuildFeatures();
  std::vector<SymbolFeatureGroups> symbols = {
      {0, 0, 0}, {6, 7, 8}, {5, 0, 0}, {3, 0, 0}, {15, 9, 0}};
  std::vector<uint16_t> values = [] {
    ValueBuilder builder;
    // A braced list is evaluated left to right, so the records are laid out in this order.
    const uint16_t ids[] = {
        builder.Add(6, {0x0000, 0x00E0, 0x0000}, {0x0000, 0x0110, 0x0000}),
        builder.Add(6, {}, {0x4000, 0, 0}),
        builder.Add(15, {3}, {}),
        builder.Add(15, {7}, {}),
        builder.Add(7, {0, 0, 0x0001}, {}),
        builder.Add(7, {0x0003, 0, 0}, {0xC000, 0, 0}),
        builder.Add(3, {0x8000}, {}),
    };
    const uint16_t expected[] = {kNP1Example, kNP1ForbidOnly, kCode3,   kCode7,
                                 kNP2RequireOnly, kNP2Both, kArtRequire};
    // With four-word granules, the first record has 1 + 3 + 3 = 7 words, fills two granules and
    // moves the next id from 1 to 3.
    if (!std::equal(std::begin(ids), std::end(ids), std::begin(expected))) {
      throw std::logic_error("fixture value ids moved");
    }
    return builder.Take();
  }();
  // Must stay the last member, since members are initialised in declaration order and this one
  // reads the three above.
  FeatureTables tables{kEngineFeatureGroups, features, symbols, values};
};

}  // namespace

const FeatureTables& Tables() {
  static const Data data;
  return data.tables;
}

std::vector<uint16_t> Bundle(uint16_t a, uint16_t b, uint16_t c,
                             std::initializer_list<uint16_t> words) {
  // Groups 6, 7 and 8 give 0x6780. Ids must stay below 16, or they spill into the neighbouring
  // field.
  std::vector<uint16_t> bundle{static_cast<uint16_t>((a << 12) | (b << 8) | (c << 4))};
  bundle.insert(bundle.end(), words);
  return bundle;
}

}  // namespace feature_fixture
