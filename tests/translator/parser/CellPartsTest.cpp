// A cell's parts offer a join only the items it can use: excluded items never, and items with
// and without the rule-match mark apart, each kind in cell order.
#include "translator/parser/CellParts.h"

#include <gtest/gtest.h>

#include <vector>

#include "ParserFixture.h"

namespace {

using parser_fixture::Sym;

std::vector<uint16_t> Listed(const CellParts& parts, const LiveItems& live, bool marked) {
  const auto items = parts.Items(live, marked);
  return {items.begin(), items.end()};
}

ChartItem Item(uint8_t flags) {
  ChartItem item;
  item.flags = flags;
  return item;
}

TEST(CellParts, ListOnlyLiveItemsByRuleMatchMark) {
  GrammarBuilder b;
  b.AddRule({.result = "NP", .left = "ART", .right = "N", .tag = "np-art-n"});
  const auto grammar = b.Build();
  const RightListJumps jumps(*grammar);
  const auto art = static_cast<uint16_t>(Sym("ART") * 2);
  const auto noun = static_cast<uint16_t>(Sym("N") * 2);

  constexpr uint8_t kMarked = kItemRuleMatchFlag;
  constexpr uint8_t kExcluded = kItemExcludedFlag;
  // ART: items 0 to 5; N: items 6 and 7, both excluded.
  ChartItem items[] = {Item(kMarked),           Item(kExcluded), Item(0),        Item(kMarked),
                       Item(kMarked | kExcluded), Item(0),       Item(kExcluded), Item(kExcluded)};
  SymbolListEntry symbols[] = {{art, 6, 0, SymbolListEntry::kUsable},
                               {noun, 2, 0, SymbolListEntry::kUsable},
                               {GrammarTables::kEndOfSymbolList, 0, 0, 0}};
  ChartCell cell;  // with no capacity it does not own the items
  cell.Items = items;
  cell.ItemCount = 8;
  cell.SymbolList = symbols;

  CellParts parts;
  parts.Reset(1);
  parts.Prepare(jumps, 0, cell);
  const CellParts::Ranges ranges = parts.Of(0);
  // N has no live item: it is no part on either side.
  ASSERT_EQ(ranges.right[0].symbol, art);
  EXPECT_EQ(ranges.right[1].symbol, GrammarTables::kEndOfSymbolList);
  ASSERT_EQ(ranges.leftEnd - ranges.left, 1);
  for (const LiveItems& live : {ranges.right[0].items, ranges.left[0].items}) {
    EXPECT_EQ(Listed(parts, live, false), (std::vector<uint16_t>{2, 5}));
    EXPECT_EQ(Listed(parts, live, true), (std::vector<uint16_t>{0, 3}));
  }
}

}  // namespace
