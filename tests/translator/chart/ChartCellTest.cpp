/*
 * Checks the layout of the parse chart and the storage of one cell. Cells lie in a flat triangular
 * array, addressed by last word and number of extra words. Each cell owns an item array that grows
 * in blocks, closes up on removal, can be trimmed, and changes hands when the cell is moved.
 */
#include <gtest/gtest.h>

#include <vector>

#include "translator/chart/ChartCell.h"

namespace {

TEST(ChartCellTest, CellsAreGroupedByLastWordThenByExtraWords) {
  // Three words: (0,0), (1,1), (0..1), (2,2), (1..2), (0..2).
  struct Span {
    uint32_t first, last;
  };
  const std::vector<Span> expected = {{0, 0}, {1, 1}, {0, 1}, {2, 2}, {1, 2}, {0, 2}};
  ASSERT_EQ(ChartCellCount(3), expected.size());
  for (uint32_t index = 0; index < expected.size(); ++index) {
    const Span span = expected[index];
    // Here the index equals last x (last + 1) / 2 plus the extra words: for words 1..2 that is 3 +
    // 1 = 4.
    EXPECT_EQ(ChartCellIndex(span.last - span.first, span.last), index);
  }
  EXPECT_EQ(ChartCellCount(0), 0u);
}

TEST(ChartCellTest, ItemArrayGrowsByThirtyZeroedItemsAndKeepsItsItems) {
  ChartCell cell;
  // The 31st item is the first beyond the initial block of 30. Each item is checked before it is
  // written, which shows that slots from the second block are zeroed too.
  for (uint16_t i = 0; i < 31; ++i) {
    ChartItem* item = cell.NewItem();
    EXPECT_EQ(item->flags, 0);
    EXPECT_EQ(item->firstIndex, 0);
    item->firstIndex = i;
  }
  EXPECT_EQ(cell.ItemCount, 31);
  EXPECT_EQ(cell.ItemCapacity, 60);
  for (uint16_t i = 0; i < 31; ++i) EXPECT_EQ(cell.Items[i].firstIndex, i);
}

TEST(ChartCellTest, RemoveItemClosesUpInOrderAndKeepsTheCapacity) {
  ChartCell cell;
  for (uint16_t i = 0; i < 4; ++i) cell.NewItem()->firstIndex = i;
  // Items 0, 1, 2, 3 become 0, 2, 3; the order of the survivors is kept.
  cell.RemoveItem(1);
  ASSERT_EQ(cell.ItemCount, 3);
  EXPECT_EQ(cell.ItemCapacity, 30);
  EXPECT_EQ(cell.Items[0].firstIndex, 0);
  EXPECT_EQ(cell.Items[1].firstIndex, 2);
  EXPECT_EQ(cell.Items[2].firstIndex, 3);
}

TEST(ChartCellTest, ShrinkItemsTrimsToTheItemsInUse) {
  ChartCell seven;
  for (uint16_t i = 0; i < 7; ++i) seven.NewItem()->firstIndex = i;
  seven.ShrinkItems();
  EXPECT_EQ(seven.ItemCapacity, 7);
  EXPECT_EQ(seven.ItemCount, 7);
  EXPECT_EQ(seven.Items[6].firstIndex, 6);

  ChartCell empty;
  // A cell that never had an item has no array, and trimming must not give it one.
  empty.ShrinkItems();
  EXPECT_EQ(empty.ItemCapacity, 0);
  EXPECT_EQ(empty.Items, nullptr);

  // A cell whose items were all removed keeps one slot.
  ChartCell emptied;
  emptied.NewItem();
  emptied.RemoveItem(0);
  emptied.ShrinkItems();
  EXPECT_EQ(emptied.ItemCapacity, 1);
  EXPECT_EQ(emptied.ItemCount, 0);
}

TEST(ChartCellTest, MovingACellMovesItsItemsAndReadings) {
  std::vector<ChartCell> cells(2);
  cells[0].NewItem()->firstIndex = 9;
  cells[0].Flags = kCellIslandFlag;
  ChartCell moved = std::move(cells[0]);
  EXPECT_EQ(moved.ItemCount, 1);
  EXPECT_EQ(moved.Items[0].firstIndex, 9);
  EXPECT_EQ(moved.Flags, kCellIslandFlag);
  // The source must give up its array; otherwise two cells would hold the same items.
  EXPECT_EQ(cells[0].ItemCount, 0);
  EXPECT_EQ(cells[0].Items, nullptr);
}

}  // namespace
