// The code texts of parse nodes against the bundle's own description, with the thread's memo of
// recent bundles in between.
#include "translator/tree/NodeCodeTexts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/features/FeatureBundle.h"

namespace {

using Words = std::vector<uint16_t>;
using Codes = char[3][kNodeCodeSize];

// Tables whose features are two bits wide at bit 2k, spelled with the given letters for the values
// 1 and 2.
class TwoBitTables {
 public:
  TwoBitTables(char one, char two)
      : letters_{{{'_', 0}, {one, 1}, {two, 2}}},
        features_(BuildFeatures(letters_)),
        tables_(kEngineFeatureGroups, features_, symbols_, values_) {}

  const FeatureTables& Tables() const { return tables_; }

 private:
  static std::vector<FeatureDescriptor> BuildFeatures(const std::array<FeatureLetter, 3>& letters) {
    std::vector<FeatureDescriptor> features;
    for (const FeatureGroupRow& group : kEngineFeatureGroups) {
      // A group too small for two bits a feature has one-bit features.
      const uint16_t width = group.featureCount * 2 <= group.wordCount * 16 ? 2 : 1;
      for (uint16_t k = 0; k < group.featureCount; ++k) {
        features.push_back({width, static_cast<uint16_t>(width * k), letters});
      }
    }
    return features;
  }

  std::array<FeatureLetter, 3> letters_;
  std::vector<FeatureDescriptor> features_;
  std::vector<SymbolFeatureGroups> symbols_{{0, 0, 0}};
  std::vector<uint16_t> values_ = Words(FeatureTables::kGranuleWords, 0);
  FeatureTables tables_;
};

Words Bundle(uint16_t a, uint16_t b, uint16_t c, std::initializer_list<uint16_t> words) {
  Words bundle{static_cast<uint16_t>((a << 12) | (b << 8) | (c << 4))};
  bundle.insert(bundle.end(), words);
  return bundle;
}

// What a fresh node holds after its codes are copied from the description.
void ExpectDescribed(const FeatureTables& tables, const Words& bundle, const Codes& codes) {
  for (size_t k = 0; k < 3; ++k) {
    char expected[kNodeCodeSize] = {};
    const std::string text = FeatureBundle::Describe(tables, bundle, k);
    std::memcpy(expected, text.data(), std::min(text.size(), kNodeCodeSize - 1));
    EXPECT_EQ(std::memcmp(codes[k], expected, kNodeCodeSize), 0)
        << "position " << k << ": \"" << codes[k] << "\", expected \"" << text << "\"";
  }
}

void Fill(Codes& codes) { std::memset(codes, 'z', sizeof codes); }

TEST(NodeCodeTexts, SpellTheBundleAgainAndAgainAcrossTables) {
  const TwoBitTables first('a', 'b');
  const TwoBitTables second('x', 'y');
  const std::vector<Words> bundles = {
      Bundle(0, 0, 0, {}),
      Bundle(3, 0, 0, {0x9000}),
      Bundle(6, 7, 8, {0xE000, 0x1234, 0, 0x1111, 0x2222, 0x3333, 0x8000, 0, 0x0001}),
      Bundle(4, 4, 4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),  // the longest bundle
      Bundle(0, 11, 0, {0x0002}),
      // Same words, other groups: the memo must not take one for the other.
      Bundle(11, 0, 0, {0x0002}),
      Bundle(15, 9, 0, {0, 0x4000, 0}),  // a code group
  };
  // Twice over, alternating tables: the second round reads what the first one kept.
  for (int round = 0; round < 2; ++round) {
    for (const Words& bundle : bundles) {
      for (const TwoBitTables* tables : {&first, &second}) {
        Codes codes;
        Fill(codes);
        DescribeNodeCodes(tables->Tables(), bundle, codes);
        ExpectDescribed(tables->Tables(), bundle, codes);
      }
    }
  }
}

TEST(NodeCodeTexts, ABundleShorterThanItsHeadThrowsAndSpoilsNothing) {
  const TwoBitTables tables('a', 'b');
  const Words whole = Bundle(6, 0, 0, {0x9000, 0x0234, 0xFFFF});
  Codes codes;
  DescribeNodeCodes(tables.Tables(), whole, codes);
  Words cut = whole;
  cut.pop_back();
  EXPECT_THROW(DescribeNodeCodes(tables.Tables(), cut, codes), std::invalid_argument);
  Fill(codes);
  DescribeNodeCodes(tables.Tables(), whole, codes);
  ExpectDescribed(tables.Tables(), whole, codes);
}

}  // namespace
