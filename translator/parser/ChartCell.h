// One span of the triangular chart of a sentence.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/FeatureArena.h"
#include "core/FinePOS_EX.h"
#include "translator/parser/ChartItem.h"

// Flags of a chart cell.
inline constexpr uint16_t kCellSpanRules = 0x0010;  // rules reserved for such spans may apply
inline constexpr uint16_t kCellIsland = 0x0020;     // built first, by itself
inline constexpr uint16_t kCellClosed = 0x0040;     // neither built nor used as a part
inline constexpr uint16_t kCellProtected = 0x0080;  // never an island
inline constexpr uint16_t kCellForced = 0x0100;     // a forced category had to be imposed
inline constexpr uint16_t kCellClass4 = 0x0200;     // committed to its class-4 readings

// One entry of a cell's symbol list; the list ends with symbol 65535 and count 0.
struct SymbolListEntry {
  static constexpr uint8_t kUsable = 0x01;  // usable as a part of longer spans

  uint16_t symbol = 0;  // encoded: grammar symbol x 2 + variant
  uint16_t count = 0;   // items of the symbol, consecutive in the cell
  uint16_t bundle = 0;  // the union bundle of the symbol's items in the cell's store
  uint8_t flags = 0;
};

struct ItemNodeList;  // n-best selection's records

// The cell of the span of words i..j is cell j(j+1)/2 + (j - i). A cell owns its item array
// while ItemCapacity is not 0 (lexical items on the heap); the parser replaces it by compacted
// items in the chart arena (capacity 0). The symbol list lives in the chart arena.
struct ChartCell {
  ChartCell() = default;
  ~ChartCell() { FreeItems(); }
  ChartCell(ChartCell&& other) noexcept;
  ChartCell& operator=(ChartCell&& other) noexcept;

  // Replaces the items by a heap copy of these (lexical items, as lexical analysis leaves them).
  void SetItems(const std::vector<ChartItem>& items);
  // Frees a heap item array; the cell then has no items.
  void FreeItems();

  ChartItem* Items = nullptr;
  uint16_t ItemCapacity = 0;
  uint16_t ItemCount = 0;
  std::unique_ptr<FeatureArena> FeatureStore;
  SymbolListEntry* SymbolList = nullptr;
  ItemNodeList* ItemNodeLists = nullptr;
  uint16_t SegmentCost = 0;
  uint16_t SegmentFirstLength = 0;
  std::unique_ptr<FinePOS_EX> AttachedReading;
  uint16_t RequiredCategory = 0;
  std::vector<FinePOS_EX> ForcedReadings;
  uint16_t Flags = 0;
};

// Index of the cell of the span with e extra words ending at word j.
inline size_t CellIndex(size_t extra, size_t last) { return last * (last + 1) / 2 + extra; }
