// One cell of a sentence's triangular chart: the items that cover exactly one span of words, with
// the span's flags, its preferred reading and its forced readings.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/features/FeatureArena.h"
#include "core/model/FinePOS_EX.h"
#include "translator/chart/ChartItem.h"

struct ItemNodeList;  // n-best selection's records

// Bits of ChartCell::Flags.
inline constexpr uint16_t kCellStartsCapitalFlag = 0x0001;  // single words: begins with a capital
inline constexpr uint16_t kCellCapitalisedInTextFlag = 0x0002;  // capitalised in running text
inline constexpr uint16_t kCellDictionaryCapitalisedFlag = 0x0004;
inline constexpr uint16_t kCellDictionaryLowerCaseFlag = 0x0008;
inline constexpr uint16_t kCellSequenceSpanFlag = 0x0010;  // rules reserved for such spans apply
inline constexpr uint16_t kCellIslandFlag = 0x0020;
inline constexpr uint16_t kCellClosedFlag = 0x0040;
inline constexpr uint16_t kCellProtectedFlag = 0x0080;
inline constexpr uint16_t kCellForcedCategoryImposedFlag = 0x0100;
inline constexpr uint16_t kCellClass4CommittedFlag = 0x0200;
inline constexpr uint16_t kCellHasClass4ItemFlag = 0x0400;
inline constexpr uint16_t kCellCutsHyphenSequenceFlag = 0x0800;

// One entry of a cell's symbol list, which the parser writes when it has built the cell: the
// cell's items are grouped by encoded symbol, and the list ends with symbol 65535 and count 0.
struct SymbolListEntry {
  static constexpr uint8_t kUsable = 0x01;  // usable as a part of longer spans

  uint16_t symbol = 0;  // encoded: grammar symbol x 2 + variant
  uint16_t count = 0;   // items of the symbol, consecutive in the cell
  uint16_t bundle = 0;  // the union bundle of the symbol's items in the cell's store
  uint8_t flags = 0;
};

// A new cell is all zero. The cell owns its item array while ItemCapacity is not 0 (the parser
// points Items into its own arena and sets the capacity to 0 when it compacts the cell), its
// attached reading and its forced readings. Used by one thread at a time.
class ChartCell {
 public:
  // The item array grows by this many zeroed items at a time.
  static constexpr uint16_t kItemGrowth = 30;

  ChartCell() = default;
  ~ChartCell();
  ChartCell(ChartCell&& other) noexcept;
  ChartCell& operator=(ChartCell&& other) noexcept;
  ChartCell(const ChartCell&) = delete;
  ChartCell& operator=(const ChartCell&) = delete;

  // A zeroed slot at the end of the items, growing the array by kItemGrowth when it is full.
  // Throws HitLimitException when the capacity cannot grow within 16 bits.
  ChartItem* NewItem();

  // Removes item index, the later items moving down one place; the capacity stays.
  void RemoveItem(uint16_t index);

  // Trims an owned array with spare room to max(ItemCount, 1) items.
  void ShrinkItems();

  // Frees an owned item array and leaves the cell without items.
  void FreeItems();

  ChartItem* Items = nullptr;
  uint16_t ItemCapacity = 0;
  uint16_t ItemCount = 0;
  std::unique_ptr<FeatureArena> FeatureStore;  // made by the parser
  SymbolListEntry* SymbolList = nullptr;       // written by the parser, in its arena
  ItemNodeList* ItemNodeLists = nullptr;       // written by n-best selection
  uint16_t SegmentCost = 0;                    // 0: not computed
  uint16_t SegmentFirstLength = 0;
  std::unique_ptr<FinePOS_EX> AttachedReading;  // the span's preferred reading, or null
  uint16_t RequiredCategory = 0;                // part-of-speech setting code forcing the span
  std::vector<FinePOS_EX> ForcedReadings;
  uint16_t Flags = 0;

 private:
  // Moves the items into a new zeroed array of capacity items (at least ItemCount).
  void MoveItemsToNewArray(uint16_t capacity);
};

// The cell of the span with extra words before its last word: cells are grouped by the span's
// last word and ordered within a group by the number of extra words.
constexpr uint32_t ChartCellIndex(uint32_t extra, uint32_t lastWord) {
  return lastWord * (lastWord + 1) / 2 + extra;
}

// The number of cells of a sentence of wordCount words.
constexpr uint32_t ChartCellCount(uint32_t wordCount) { return wordCount * (wordCount + 1) / 2; }
