// The feature name table, the rule record's feature fields and the checks of feature tables.
#include "core/features/FeatureTables.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "FeatureFixture.h"
#include "core/features/FeatureNameTable.h"
#include "core/features/GrammarRuleRecord.h"

namespace {

// Checks the feature name table, the decoding of a rule record and the bounds of the feature
// tables. The name table is tested alone and then from several threads, the record from bytes that
// reveal their own offsets, and the lookups against the shared fixture. The last test builds its
// own minimal tables and damages one detail at a time, which separates faults refused on
// construction from those found when a value record is read.
TEST(FeatureNameTable, CodesAndNames) {
  const char* const compiled[] = {"about", "above", "about", "by"};
  FeatureNameTable table(compiled);
  EXPECT_EQ(table.NameOf(0), "<<FreeFeaturesBadValue>>");
  EXPECT_EQ(table.CodeOf("about"), 1u);
  EXPECT_EQ(table.CodeOf("above"), 2u);
  EXPECT_EQ(table.CodeOf("by"), 3u);  // the repeated name took no code
  EXPECT_EQ(table.CodeOf("x_times"), 4u);
  EXPECT_EQ(table.CodeOf("x_times"), 4u);
  EXPECT_EQ(table.NameOf(4), "x_times");
  EXPECT_EQ(table.NameOf(5), "");
  EXPECT_EQ(table.NameOf(0xFFFFFFFFu), "");
  EXPECT_EQ(FeatureNameTable::Instance().NameOf(0), "<<FreeFeaturesBadValue>>");
}

TEST(FeatureNameTable, ThreadsShareOneTable) {
  FeatureNameTable table;
  constexpr int kThreads = 4;
  constexpr int kNames = 200;
  std::array<std::vector<uint32_t>, kThreads> seen;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&table, &seen, t] {
      // Each thread writes only its own vector, so the name table is the only object they contend
      // for.
      for (int n = 0; n < kNames; ++n) seen[t].push_back(table.CodeOf("w" + std::to_string(n)));
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::set<uint32_t> codes(seen[0].begin(), seen[0].end());
  // Exactly 200 distinct codes: two names sharing a code would give fewer.
  EXPECT_EQ(codes.size(), size_t{kNames});
  // The threads ask for the names in the same order, so equal vectors mean that each name got one
  // code whichever thread came first.
  for (int t = 1; t < kThreads; ++t) EXPECT_EQ(seen[t], seen[0]);
  for (int n = 0; n < kNames; ++n) EXPECT_EQ(table.NameOf(seen[0][n]), "w" + std::to_string(n));
}

TEST(GrammarRuleRecord, ReadsTheFeatureFields) {
  std::array<uint8_t, GrammarRuleRecord::kSize> bytes;
  // Each byte encodes its offset, so an expected value shows where a field lies: 0xAFAE is bytes
  // 14 and 15, low byte first.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(0xA0 + i);
  const GrammarRuleRecord rule = GrammarRuleRecord::Read(bytes);
  EXPECT_EQ(rule.resultValues, (std::array<uint16_t, 3>{0xAFAE, 0xB1B0, 0xB3B2}));
  EXPECT_EQ(rule.leftConstraint, (FeatureConstraint{0xB5B4, 0xB7B6, 0xB9B8}));
  EXPECT_EQ(rule.rightConstraint, (FeatureConstraint{0xBBBA, 0xBDBC, 0xBFBE}));
  // Bytes 34 and 35. The right constraint ends at byte 31, so bytes 32 and 33 belong to none of
  // the fields checked here.
  EXPECT_EQ(rule.operationCount, 0xC3C2);
  EXPECT_EQ(rule.operationStart, 0xC5C4);
}

TEST(FeatureTables, LookupsStayInsideTheTables) {
  const FeatureTables& tables = feature_fixture::Tables();
  EXPECT_EQ(tables.Group(6).name, "XNP1");
  EXPECT_EQ(tables.Group(15).wordCount, 1);
  EXPECT_THROW(tables.Group(16), std::out_of_range);
  EXPECT_EQ(tables.Feature(175).position, 14);
  EXPECT_THROW(tables.Feature(176), std::out_of_range);
  EXPECT_EQ(tables.GroupsOfSymbol(feature_fixture::kSymbolPP), (SymbolFeatureGroups{15, 9, 0}));
  // The fixture has five symbols; an id past them gets three zeros instead of an exception, unlike
  // groups and features.
  EXPECT_EQ(tables.GroupsOfSymbol(1894), (SymbolFeatureGroups{0, 0, 0}));
  EXPECT_EQ(tables.GroupsOfSymbol(15000), (SymbolFeatureGroups{0, 0, 0}));

  const FeatureValueRecord example = tables.ValueRecord(feature_fixture::kNP1Example);
  EXPECT_EQ(example.Group(), 6);
  EXPECT_TRUE(example.HasRequired());
  EXPECT_TRUE(example.HasForbidden());
  EXPECT_EQ(example.Required(1), 0x00E0);
  EXPECT_EQ(example.Forbidden(1), 0x0110);
  EXPECT_EQ(example.Forbidden(3), 0);  // beyond the group's three words
  EXPECT_EQ(tables.ValueRecord(feature_fixture::kCode7).Code(), 7);
  // Id 0 is the reserved granule at the front, not a record.
  EXPECT_THROW(tables.ValueRecord(0), std::out_of_range);
  EXPECT_THROW(tables.ValueRecord(0xFFFF), std::out_of_range);
}

TEST(FeatureTables, RejectsTablesThatDoNotFit) {
  constexpr FeatureLetter kLetters[] = {{'0', 1}};
  const std::vector<FeatureDescriptor> twoFeatures = {{1, 0, kLetters}, {2, 14, kLetters}};
  std::array<FeatureGroupRow, kFeatureGroupCount> groups{};
  // One word, two features starting at feature 0.
  groups[1] = {1, 2, 0, "G"};
  const std::vector<SymbolFeatureGroups> symbols = {{0, 0, 0}, {1, 0, 0}};
  // A zero granule, then record 1: group 1 with one mask word, 0x8000.
  const std::vector<uint16_t> values = {0, 0, 0, 0, 0x0101, 0x8000, 0, 0};
  EXPECT_NO_THROW(FeatureTables(groups, twoFeatures, symbols, values));

  // Each change works on fresh copies, so a rejection can come only from that one change.
  auto rejects = [&](auto change) {
    auto g = groups;
    auto f = twoFeatures;
    auto s = symbols;
    auto v = values;
    change(g, f, s, v);
    EXPECT_THROW(FeatureTables(g, f, s, v), std::invalid_argument);
  };
  rejects([](auto& g, auto&, auto&, auto&) { g[2] = {5, 0, 0, "wide"}; });
  rejects([](auto& g, auto&, auto&, auto&) { g[1].featureCount = 3; });
  // Its first feature would be index 2, but the table ends at 1.
  rejects([](auto& g, auto&, auto&, auto&) { g[3] = {1, 1, 2, "past the end"}; });
  // Two bits from bit 15 would need bit 16, and the group has bits 0 to 15.
  rejects([](auto&, auto& f, auto&, auto&) { f[1].position = 15; });  // past the group's word
  // Four bits would still fit the word, so it is the width itself that is refused.
  rejects([](auto&, auto& f, auto&, auto&) { f[0].width = 4; });
  rejects([](auto&, auto& f, auto&, auto&) { f[0].width = 0; });
  rejects([](auto&, auto&, auto& s, auto&) { s[1][2] = 16; });
  // Nine words are no whole number of four-word granules.
  rejects([](auto&, auto&, auto&, auto& v) { v.push_back(0); });

  // A record whose flags name a group above 15, or that runs past the table.
  const std::vector<uint16_t> badGroup = {0, 0, 0, 0, 0x0110, 0, 0, 0};
  // Construction accepts this table; the group number, 0x10 = 16, is checked only when the record
  // is read.
  EXPECT_THROW(FeatureTables(groups, twoFeatures, symbols, badGroup).ValueRecord(1),
               std::out_of_range);
  std::array<FeatureGroupRow, kFeatureGroupCount> wideGroups = groups;
  wideGroups[4] = {4, 0, 0, "four words"};
  // Group 4 has four-word masks, so even one mask needs five words with the flags, and only four
  // are left.
  const std::vector<uint16_t> longRecord = {0, 0, 0, 0, 0x0304, 1, 2, 3};
  EXPECT_THROW(FeatureTables(wideGroups, twoFeatures, symbols, longRecord).ValueRecord(1),
               std::out_of_range);
}

}  // namespace
