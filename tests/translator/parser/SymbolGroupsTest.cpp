// The cell's symbol groups: kept in symbol order whatever the order they come in, and empty when
// a group of an earlier cell serves again.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "translator/parser/ParseContext.h"

namespace {

std::vector<uint16_t> SymbolsOf(SymbolGroups& groups) {
  std::vector<uint16_t> symbols;
  for (SymbolGroup& group : groups) symbols.push_back(group.symbol);
  return symbols;
}

TEST(SymbolGroups, StayInSymbolOrderAndStartEmpty) {
  std::mt19937 random(11);
  std::uniform_int_distribution<int> draw(0, 200);
  SymbolGroups groups;
  for (int cell = 0; cell < 3; ++cell) {
    groups.clear();
    std::vector<uint16_t> expected;
    for (int k = 0; k < 60; ++k) {
      const auto symbol = static_cast<uint16_t>(draw(random));
      const size_t g = groups.LowerBound(symbol);
      ASSERT_EQ(g, static_cast<size_t>(std::lower_bound(expected.begin(), expected.end(), symbol) -
                                       expected.begin()));
      if (g < groups.size() && groups[g].symbol == symbol) continue;
      groups.Insert(g, symbol);
      expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(g), symbol);
      // A group from an earlier cell keeps nothing of it.
      EXPECT_TRUE(groups[g].entries.empty());
      EXPECT_TRUE(groups[g].unionBundle.empty());
      groups[g].entries.emplace_back();
      groups[g].unionBundle.assign({1, 2});
    }
    EXPECT_EQ(SymbolsOf(groups), expected) << "cell " << cell;
    EXPECT_EQ(groups.size(), expected.size());
  }
}

}  // namespace
