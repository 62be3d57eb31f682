// The working record of one parse run and the working store of the cell being built.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "core/features/FeatureTables.h"
#include "translator/chart/ChartCell.h"
#include "translator/chart/ChartItem.h"
#include "translator/parser/CellParts.h"
#include "translator/parser/RightListJumps.h"
#include "translator/parser/UsableParts.h"

class FeatureNameTable;
class GrammarTables;
class ParseServices;
struct ChartParseState;

// One (symbol, feature class) of the cell: its best item and, once a second derivation came,
// every derivation.
// Plain data, so that an insertion into a group moves its entries as bytes.
struct ChartEntry {
  static constexpr uint16_t kExcluded = 0x01;
  static constexpr uint16_t kKept = 0x02;  // kept by a forced category
  static constexpr uint32_t kSingle = 0xFFFFFFFF;

  bool Single() const { return derivations == kSingle; }

  ChartItem best;  // its score is the entry's score
  // Once a second derivation came: the list in ParseContext::derivationLists that holds every
  // derivation; kSingle before.
  uint32_t derivations = kSingle;
  uint16_t serial = 0;       // unique in the cell, from 1 in order of creation
  uint16_t firstOutput = 0;  // index of its first item in the compacted cell
  uint16_t entryFlags = 0;
};

static_assert(std::is_trivially_copyable_v<ChartEntry>);

// The entries of one encoded symbol, ordered by feature key, and the union of their bundles.
struct SymbolGroup {
  uint16_t symbol = 0;
  std::vector<ChartEntry> entries;
  std::vector<uint16_t> unionBundle;  // empty: none
};

// One place in the beam list.
struct BeamRecord {
  float score = 0.0f;
  uint16_t symbol = 0;  // encoded
  ChartItem item;       // the entry's best item when it was noted
};

struct ClosurePosition {
  uint32_t group = 0;
  uint32_t entry = 0;
};

// Everything is sized for one sentence; the store is emptied at the end of every cell.
struct ParseContext {
  static constexpr size_t kClosureDepth = 50;
  static constexpr size_t kBeamCapacity = 101;
  static constexpr size_t kMaxSymbolsPerCell = 3000;
  static constexpr uint32_t kMaxItemsPerSentence = 600000;
  static constexpr uint32_t kMaxItemsPerCell = 65000;
  static constexpr uint32_t kNone = 65535;

  // jumps: the grammar's, kept by the caller between sentences; without them the context makes
  // its own.
  ParseContext(ChartParseState& state, const GrammarTables& grammar, ParseServices& services,
               FeatureNameTable& names, const RightListJumps* jumps = nullptr);

  ChartParseState* state;
  const GrammarTables* grammar;
  ParseServices* services;
  FeatureNameTable* names;
  std::unique_ptr<RightListJumps> ownJumps;
  const RightListJumps* rightListJumps;
  bool topListOn = false;
  uint16_t spanLen = 0;  // i of the current cell
  uint16_t spanEnd = 0;  // j of the current cell
  ChartCell* leftCell = nullptr;
  ChartCell* rightCell = nullptr;
  ChartCell* cell = nullptr;
  uint16_t split = 0;
  std::vector<SymbolGroup> groups;
  // Groups of cells built before, emptied: a new group takes one, so that its vectors' memory
  // serves again instead of being allocated for every cell.
  std::vector<SymbolGroup> spareGroups;
  // The derivation lists of the cell's entries; the first derivationListsUsed are in use, the
  // rest are lists of cells built before, kept so that their memory serves again.
  std::vector<std::vector<ChartItem>> derivationLists;
  uint32_t derivationListsUsed = 0;
  // Working lists of the cell being built, kept for the same reason.
  std::vector<ChartItem> lexicalItems;
  std::vector<SymbolListEntry> symbolList;
  // The cells that can be a part of a longer span (built, not closed, with items). The split
  // loop reads these instead of the cells; a usable cell is checked again on the cell itself.
  UsableParts usableParts;
  bool usablePartsReady = false;
  // What each built cell offers as the left or right part of a join.
  CellParts cellParts;
  // The splits of the cell being built whose parts are both usable.
  std::vector<uint16_t> splits;
  std::array<ClosurePosition, kClosureDepth> closureStack{};
  int16_t closureDepth = -1;
  uint32_t changedGroup = kNone;
  uint32_t changedEntry = kNone;
  std::vector<BeamRecord> topList;  // at most the beam width
  uint16_t serial = 0;
  // Items one sentence may add; tests lower it.
  uint32_t itemLimit = kMaxItemsPerSentence;
};
