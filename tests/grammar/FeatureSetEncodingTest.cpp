// Encoding of grammar codes into feature bundles through a fixture grammar's feature tables.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "GrammarFixture.h"
#include "core/features/FeatureNameTable.h"
#include "grammar/FeatureSetEncoding.h"

namespace {

using Words = std::vector<uint16_t>;

Words Encode(const GrammarTables& grammar, FeatureNameTable& names, uint16_t symbol,
             GrammarCodeTexts codes) {
  std::array<uint16_t, kMaxBundleWords> bundle{};
  const size_t length = EncodeFeatureBundle(bundle, symbol, codes, grammar.Features(), names);
  return Words(bundle.begin(), bundle.begin() + length);
}

TEST(FeatureSetEncoding, BundlesOfCodeTexts) {
  GrammarBuilder b = grammar_fixture::SmallGrammar();
  b.SetSymbolSets("ADJ", {1, 0, 0}).SetSymbolSets("N", {6, 7, 8});
  const auto grammar = b.Build();
  FeatureNameTable names;
  grammar->SupplyFeatureNames(names);  // "about" 1, "by" 2
  const uint16_t art = b.Symbol("ART"), prep = b.Symbol("PREP"), adj = b.Symbol("ADJ"),
                 n = b.Symbol("N");
  struct Case {
    const char* name;
    uint16_t symbol;
    GrammarCodeTexts codes;
    Words bundle;
  };
  const Case cases[] = {
      // '0' at position 1 sets bit 0; 'S' at 2 the value 2 in bits 1-2; '0' at 3 bit 3; the text
      // has ended at 4 and 5 and '_' is listed at neither.
      {"article", art, {"0S0", "", ""}, {0x3000, 0x8000 | 0x4000 | 0x1000}},
      {"padded with _", art, {"1P", "", ""}, {0x3000, 0x2000}},
      {"unlisted character", art, {"#Z", "", ""}, {0x3000, 0}},
      {"value word", prep, {"by", "", ""}, {0xF000, 2}},
      {"value word then set", prep, {"about", "0", ""}, {0xF900, 1, 0, 0}},
      {"no codes", art, {"", "", ""}, {}},
      {"empty middle code ends the encoding", n, {"S", "", "P"}, {0x6000, 0, 0, 0}},
      {"one set of three words", adj, {"0", "", ""}, {0x1000, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Encode(*grammar, names, c.symbol, c.codes), c.bundle) << c.name;
  }
}

TEST(FeatureSetEncoding, NewValueWordsGetTheNextCodes) {
  const auto grammar = grammar_fixture::SmallGrammar().Build();
  FeatureNameTable names;
  grammar->SupplyFeatureNames(names);
  const uint16_t prep = 31;
  EXPECT_EQ(Encode(*grammar, names, prep, {"according_to", "", ""}), (Words{0xF000, 3}));
  EXPECT_EQ(Encode(*grammar, names, prep, {"ahead_of", "", ""}), (Words{0xF000, 4}));
  EXPECT_EQ(Encode(*grammar, names, prep, {"according_to", "", ""}), (Words{0xF000, 3}));
  EXPECT_EQ(names.NameOf(4), "ahead_of");
}

// Tables whose group 1 has one word and one 1-bit feature at bit, spelt 'X'.
struct OneLetterTables {
  explicit OneLetterTables(uint16_t bit)
      : descriptor{1, bit, std::span<const FeatureLetter>(&letter, 1)},
        tables(Groups(), std::span<const FeatureDescriptor>(&descriptor, 1), {}, {}) {}

  static std::span<const FeatureGroupRow, kFeatureGroupCount> Groups() {
    static const std::array<FeatureGroupRow, kFeatureGroupCount> groups = [] {
      std::array<FeatureGroupRow, kFeatureGroupCount> rows{};
      rows[1] = {1, 1, 0, "ONE"};
      return rows;
    }();
    return groups;
  }

  FeatureLetter letter{'X', 1};
  FeatureDescriptor descriptor;
  FeatureTables tables;
};

// A code text encoded again gives the payload of the tables and set it is encoded for, also when
// other tables took the place of the first ones, and its bits are added to those already set.
TEST(FeatureSetEncoding, RepeatedTextsFollowTheirTables) {
  FeatureNameTable names;
  std::optional<OneLetterTables> first(std::in_place, 0);
  const OneLetterTables second(3);
  for (int round = 0; round < 2; ++round) {
    std::array<uint16_t, 1> payload{};
    EXPECT_EQ(EncodeFeatureSet(payload, "X", 1, first->tables, names), 1u);
    EXPECT_EQ(payload[0], 0x8000);
    payload = {0x0002};
    EXPECT_EQ(EncodeFeatureSet(payload, "X", 1, second.tables, names), 1u);
    EXPECT_EQ(payload[0], 0x1002);
  }
  // New tables in the same place spell the letter elsewhere.
  first.reset();
  first.emplace(5);
  std::array<uint16_t, 1> payload{};
  EncodeFeatureSet(payload, "X", 1, first->tables, names);
  EXPECT_EQ(payload[0], 0x0400);
  // The empty set 0 has no words: the same text there sets nothing.
  std::array<uint16_t, 1> none{};
  EXPECT_EQ(EncodeFeatureSet(none, "X", 0, first->tables, names), 0u);
  EXPECT_EQ(none[0], 0);
}

TEST(FeatureSetEncoding, CodeAboveSixteenBitsIsAnError) {
  const auto grammar = grammar_fixture::SmallGrammar().Build();
  FeatureNameTable names;
  for (int i = 0; i < 65535; ++i) names.CodeOf("w" + std::to_string(i));  // codes 1 to 65535
  std::array<uint16_t, 4> payload{};
  EXPECT_EQ(EncodeFeatureSet(payload, "w65534", 15, grammar->Features(), names), 1u);
  EXPECT_EQ(payload[0], 65535);
  EXPECT_THROW(EncodeFeatureSet(payload, "wnext", 15, grammar->Features(), names),
               std::overflow_error);
}

TEST(FeatureSetEncoding, SetFeatureBitsFromTheMostSignificantBit) {
  std::array<uint16_t, 2> payload{};
  SetFeatureBits(payload, 15, 3, 0b101);  // bits 15 and 17
  EXPECT_EQ(payload[0], 0x0001);
  EXPECT_EQ(payload[1], 0x4000);
  SetFeatureBits(payload, 0, 2, 0);  // only ever sets
  EXPECT_EQ(payload[0], 0x0001);
  EXPECT_THROW(SetFeatureBits(payload, 31, 2, 3), std::out_of_range);
}

// Every field position and width over three words, against the bit-at-a-time definition: the
// field holds value's low `width` bits, most significant first; bits above them are ignored.
TEST(FeatureSetEncoding, SetFeatureBitsMatchesTheBitByBitDefinition) {
  const uint16_t values[] = {0x0000, 0x0001, 0x0005, 0x00FF, 0x5A5A, 0xA5A5, 0xFFFF};
  for (uint16_t first = 0; first < 48; ++first) {
    for (uint16_t width = 0; width <= 16 && first + width <= 48; ++width) {
      for (const uint16_t value : values) {
        std::array<uint16_t, 3> expected{0x0100, 0, 0x0002};
        std::array<uint16_t, 3> payload = expected;
        for (unsigned k = 0; k < width; ++k) {
          if (((value >> (width - 1 - k)) & 1u) == 0) continue;
          const unsigned bit = first + k;
          expected[bit / 16] = static_cast<uint16_t>(expected[bit / 16] | (0x8000u >> (bit % 16)));
        }
        SetFeatureBits(payload, first, width, value);
        ASSERT_EQ(payload, expected) << "bit " << first << ", width " << width << ", value "
                                     << value;
      }
    }
  }
}

}  // namespace
