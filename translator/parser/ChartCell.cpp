// Ownership of chart cell item arrays.
#include "translator/parser/ChartCell.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

// Moves chart cells and switches their items between heap and arena storage, with ItemCapacity
// telling which array a cell must delete. Construction runs through the move assignment, whose
// FreeItems call finds the default members empty.
ChartCell::ChartCell(ChartCell&& other) noexcept { *this = std::move(other); }

ChartCell& ChartCell::operator=(ChartCell&& other) noexcept {
  if (this == &other) return *this;
  FreeItems();
  Items = std::exchange(other.Items, nullptr);
  // Zeroing the source's capacity keeps its destructor from deleting the array handed over here.
  ItemCapacity = std::exchange(other.ItemCapacity, 0);
  ItemCount = std::exchange(other.ItemCount, 0);
  FeatureStore = std::move(other.FeatureStore);
  SymbolList = std::exchange(other.SymbolList, nullptr);
  ItemNodeLists = std::exchange(other.ItemNodeLists, nullptr);
  SegmentCost = other.SegmentCost;
  SegmentFirstLength = other.SegmentFirstLength;
  AttachedReading = std::move(other.AttachedReading);
  RequiredCategory = other.RequiredCategory;
  ForcedReadings = std::move(other.ForcedReadings);
  Flags = other.Flags;
  return *this;
}

void ChartCell::SetItems(const std::vector<ChartItem>& items) {
  // Checked before anything is freed, so a refused list of 65536 leaves the old items intact.
  if (items.size() > 0xFFFF) throw std::length_error("more than 65535 items in a chart cell");
  FreeItems();
  if (items.empty()) return;
  Items = new ChartItem[items.size()];
  std::copy(items.begin(), items.end(), Items);
  ItemCapacity = static_cast<uint16_t>(items.size());
  ItemCount = ItemCapacity;
}

void ChartCell::FreeItems() {
  // Capacity 0 with items present means arena memory, which must not be deleted here.
  if (ItemCapacity != 0) delete[] Items;
  Items = nullptr;
  ItemCapacity = 0;
  ItemCount = 0;
}
