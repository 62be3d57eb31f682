/*
 * Manages the growth, trimming and release of a cell's item array, and the moving of whole cells.
 * A nonzero ItemCapacity marks an array the cell must delete, so growing and trimming both build a
 * new array and release the old one through FreeItems. Pointers to items go stale whenever NewItem
 * or ShrinkItems reallocates.
 */
#include "translator/chart/ChartCell.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <utility>

#include "core/features/HitLimitException.h"

ChartCell::~ChartCell() { FreeItems(); }

// Leaves the source with null pointers and zero capacity, so its destructor frees nothing.
ChartCell::ChartCell(ChartCell&& other) noexcept
    : Items(std::exchange(other.Items, nullptr)),
      ItemCapacity(std::exchange(other.ItemCapacity, 0)),
      ItemCount(std::exchange(other.ItemCount, 0)),
      FeatureStore(std::move(other.FeatureStore)),
      SymbolList(std::exchange(other.SymbolList, nullptr)),
      ItemNodeLists(std::exchange(other.ItemNodeLists, nullptr)),
      SegmentCost(std::exchange(other.SegmentCost, 0)),
      SegmentFirstLength(std::exchange(other.SegmentFirstLength, 0)),
      AttachedReading(std::move(other.AttachedReading)),
      RequiredCategory(std::exchange(other.RequiredCategory, 0)),
      ForcedReadings(std::move(other.ForcedReadings)),
      Flags(std::exchange(other.Flags, 0)) {}

ChartCell& ChartCell::operator=(ChartCell&& other) noexcept {
  // Without this test a self-move would free the cell's own items.
  if (this != &other) {
    FreeItems();
    Items = std::exchange(other.Items, nullptr);
    ItemCapacity = std::exchange(other.ItemCapacity, 0);
    ItemCount = std::exchange(other.ItemCount, 0);
    FeatureStore = std::move(other.FeatureStore);
    SymbolList = std::exchange(other.SymbolList, nullptr);
    ItemNodeLists = std::exchange(other.ItemNodeLists, nullptr);
    SegmentCost = std::exchange(other.SegmentCost, 0);
    SegmentFirstLength = std::exchange(other.SegmentFirstLength, 0);
    AttachedReading = std::move(other.AttachedReading);
    RequiredCategory = std::exchange(other.RequiredCategory, 0);
    ForcedReadings = std::move(other.ForcedReadings);
    Flags = std::exchange(other.Flags, 0);
  }
  return *this;
}

ChartItem* ChartCell::NewItem() {
  if (ItemCount == ItemCapacity) {
    // A capacity of 65505 can still grow to 65535; one of 65506 would overflow 16 bits.
    if (ItemCapacity > std::numeric_limits<uint16_t>::max() - kItemGrowth) {
      throw HitLimitException();
    }
    MoveItemsToNewArray(static_cast<uint16_t>(ItemCapacity + kItemGrowth));
  }
  return &Items[ItemCount++];
}

void ChartCell::RemoveItem(uint16_t index) {
  assert(index < ItemCount && "removing an item the cell does not hold");
  if (index >= ItemCount) return;
  std::copy(Items + index + 1, Items + ItemCount, Items + index);
  --ItemCount;
}

void ChartCell::ShrinkItems() {
  // Capacity 0 also returns here, so an array the cell does not own stays untouched.
  if (ItemCount >= ItemCapacity) return;
  MoveItemsToNewArray(std::max<uint16_t>(ItemCount, 1));
}

void ChartCell::MoveItemsToNewArray(uint16_t capacity) {
  // Allocated before anything is freed, so a failed allocation leaves the cell unchanged.
  ChartItem* moved = new ChartItem[capacity]();
  std::copy(Items, Items + ItemCount, moved);
  // FreeItems zeroes ItemCount, so the count is kept aside.
  const uint16_t count = ItemCount;
  FreeItems();
  Items = moved;
  ItemCapacity = capacity;
  ItemCount = count;
}

void ChartCell::FreeItems() {
  if (ItemCapacity != 0) delete[] Items;
  Items = nullptr;
  ItemCapacity = 0;
  ItemCount = 0;
}
