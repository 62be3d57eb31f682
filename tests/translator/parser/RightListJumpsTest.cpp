// The parser's jumps in the right lists must land where walking the list lands: on the wanted
// symbol, the next higher one or the list's end mark, never in the next list.
#include "translator/parser/RightListJumps.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "grammar/GrammarBuilder.h"

namespace {

constexpr uint16_t kEnd = GrammarTables::kEndOfSymbolList;

// Two lists: a long one (longer than the walked stretch) and, right after it, a short one of
// lower symbols that a jump overshooting the first list's end would find.
std::vector<RightListEntry> TwoLists() {
  std::vector<RightListEntry> lists{{0, 0}};
  for (uint16_t s = 4; s <= 80; s += 4) lists.push_back({s, static_cast<uint16_t>(s % 3 + 1)});
  lists.push_back({kEnd, 0});
  lists.push_back({2, 1});
  lists.push_back({5, 2});
  lists.push_back({kEnd, 0});
  return lists;
}

const RightListEntry* Walk(const RightListEntry* from, uint16_t wanted) {
  while (from->symbol < wanted) ++from;
  return from;
}

uint32_t WalkedRules(const RightListEntry* start, const RightListEntry* entry) {
  uint32_t rules = 0;
  for (; start != entry; ++start) rules += start->ruleCount;
  return rules;
}

TEST(RightListJumps, LandWhereAWalkLands) {
  const std::vector<RightListEntry> lists = TwoLists();
  const RightListJumps jumps(lists);
  for (size_t start = 1; start < lists.size(); ++start) {
    if (lists[start - 1].symbol != kEnd && start != 1) continue;  // lists begin after an end
    for (size_t from = start; lists[from].symbol != kEnd; ++from) {
      for (uint16_t wanted = lists[from].symbol + 1; wanted <= 90; ++wanted) {
        SCOPED_TRACE(testing::Message() << "list " << start << " from " << from << " wanted "
                                        << wanted);
        const RightListEntry* expected = Walk(&lists[from], wanted);
        const RightListEntry* jumped = jumps.SkipTo(&lists[from], wanted);
        ASSERT_EQ(jumped, expected);
        EXPECT_EQ(jumps.RulesBetween(&lists[start], jumped), WalkedRules(&lists[start], jumped));
      }
    }
  }
}

// Every symbol asked for from every place a list may begin (also inside a list, where a block's
// list may start): the row finds the entry a walk from there finds, or nothing.
TEST(RightListJumps, RowsFindWhatAWalkFinds) {
  std::vector<RightListEntry> lists = TwoLists();
  // A third list with symbols past 64 columns.
  for (uint16_t s = 100; s < 300; s += 3) lists.push_back({s, 1});
  lists.push_back({kEnd, 0});
  const RightListJumps jumps(lists);
  for (size_t start = 1; start < lists.size(); ++start) {
    const RightListJumps::Row row = jumps.RowOf(&lists[start]);
    ASSERT_NE(row.entryAt, nullptr) << start;
    for (uint16_t wanted = 1; wanted < 320; ++wanted) {
      SCOPED_TRACE(testing::Message() << "start " << start << " wanted " << wanted);
      const RightListEntry* walked = Walk(&lists[start], wanted);
      const RightListEntry* expected = walked->symbol == wanted ? walked : nullptr;
      const uint16_t column = jumps.ColumnOf(wanted);
      EXPECT_EQ(RightListJumps::Find(&lists[start], row, column), expected);
      // The fold lets a symbol the list has through.
      if (expected != nullptr) {
        EXPECT_NE(row.fold & (uint64_t{1} << (column % 64)), 0u);
      }
    }
  }
}

// A list not in ascending order has no row: the parser merges it as it stands.
TEST(RightListJumps, ListOutOfOrderHasNoRow) {
  const std::vector<RightListEntry> lists{{0, 0}, {8, 1}, {4, 1}, {kEnd, 0}, {2, 1}, {kEnd, 0}};
  const RightListJumps jumps(lists);
  EXPECT_EQ(jumps.RowOf(&lists[1]).entryAt, nullptr);
  EXPECT_NE(jumps.RowOf(&lists[4]).entryAt, nullptr);
}

// Only a rule that reads and writes no feature may skip the feature work: a constraint on
// either part, a result value or a program that does anything needs it. A program whose first
// word ends it does nothing.
TEST(RightListJumps, FeatureFreeRulesAskAndGiveNoFeature) {
  constexpr auto Op = [](unsigned operation, unsigned mode) {
    return static_cast<uint16_t>(operation << 12 | mode << 7);
  };
  GrammarBuilder b;
  b.SetSymbolSets("ART", {3, 0, 0});
  b.SetPosition(3, 2, 2, 1, "S=2 P=1");
  const uint16_t plural = b.AddValue(3, {0x2000}, {});
  b.AddRule({.result = "NP", .left = "ART", .right = "N", .tag = "plain"});
  b.AddRule({.result = "NP", .left = "N", .tag = "plain unary"});
  b.AddRule({.result = "NP", .left = "ADJ", .right = "N", .operations = {Op(1, 5)},
             .tag = "program ends at once"});
  b.AddRule({.result = "NP", .left = "ART", .right = "NP", .leftConstraint = {plural, 0, 0},
             .tag = "left constraint"});
  b.AddRule({.result = "NP", .left = "NP", .right = "ART", .rightConstraint = {0, 0, plural},
             .tag = "right constraint"});
  b.AddRule({.result = "NP", .left = "PRN", .resultValues = {0, plural, 0},
             .tag = "result value"});
  b.AddRule({.result = "NP", .left = "NP", .right = "N", .operations = {Op(2, 0)},
             .tag = "program"});
  const auto grammar = b.Build();
  const RightListJumps jumps(*grammar);
  const struct {
    const char* tag;
    bool featureFree;
  } cases[] = {{"plain", true},
               {"plain unary", true},
               {"program ends at once", true},
               {"left constraint", false},
               {"right constraint", false},
               {"result value", false},
               {"program", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(jumps.FeatureFree(b.RuleNumber(c.tag)), c.featureFree) << c.tag;
  }
  // Jumps made from the right lists alone know no rule.
  const RightListJumps listsOnly(grammar->Contents().rightLists);
  EXPECT_FALSE(listsOnly.FeatureFree(b.RuleNumber("plain")));
}

}  // namespace
