// The working record of one parse run and the working store of the cell being built.
#pragma once

#include <array>
#include <cstddef>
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
  uint32_t beamNote = 0;  // the place of its last note for the beam in the cell; 0: none
};

static_assert(std::is_trivially_copyable_v<ChartEntry>);

// The entries of one encoded symbol, ordered by feature key, and the union of their bundles.
struct SymbolGroup {
  uint16_t symbol = 0;
  uint16_t outputCount = 0;  // the items compaction wrote for it
  std::vector<ChartEntry> entries;
  std::vector<uint16_t> unionBundle;  // empty: none
};

// The groups of the cell being built, in ascending symbol order. The groups stay in place in a
// store kept from cell to cell, and the order is a list of store indices: a group placed among
// the others moves four bytes for each group after it instead of two vectors, and the groups'
// vectors keep their memory for the cells after.
class SymbolGroups {
 public:
  class Iterator {
   public:
    Iterator(SymbolGroup* store, const uint32_t* at) : store_(store), at_(at) {}
    SymbolGroup& operator*() const { return store_[*at_]; }
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    bool operator!=(const Iterator& other) const { return at_ != other.at_; }

   private:
    SymbolGroup* store_;
    const uint32_t* at_;
  };

  size_t size() const { return order_.size(); }
  bool empty() const { return order_.empty(); }
  SymbolGroup& operator[](size_t g) { return store_[order_[g]]; }
  const SymbolGroup& operator[](size_t g) const { return store_[order_[g]]; }
  Iterator begin() { return {store_.data(), order_.data()}; }
  Iterator end() { return {store_.data(), order_.data() + order_.size()}; }

  // The place of the first group whose symbol is not below symbol.
  size_t LowerBound(uint16_t symbol) const {
    size_t low = 0, high = order_.size();
    while (low < high) {
      const size_t mid = (low + high) / 2;
      if (store_[order_[mid]].symbol < symbol) {
        low = mid + 1;
      } else {
        high = mid;
      }
    }
    return low;
  }

  // Places a new group of symbol, with no entries and no union bundle, at place g.
  void Insert(size_t g, uint16_t symbol) {
    if (used_ == store_.size()) store_.emplace_back();
    SymbolGroup& group = store_[used_];
    group.symbol = symbol;
    group.entries.clear();
    group.unionBundle.clear();
    order_.insert(order_.begin() + static_cast<std::ptrdiff_t>(g), used_++);
  }

  // Empties the list; the store keeps the groups for the next cell.
  void clear() {
    order_.clear();
    used_ = 0;
  }

 private:
  std::vector<SymbolGroup> store_;
  std::vector<uint32_t> order_;
  uint32_t used_ = 0;  // the groups of the store in use
};

// A noted entry as the beam ranks it.
struct BeamRecord {
  float score = 0.0f;
  uint32_t note = 0;  // the entry's last note
  ChartEntry* entry = nullptr;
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
  // Hands the working lists on to the next context of the thread: each sentence would otherwise
  // grow them again from nothing.
  ~ParseContext();
  ParseContext(const ParseContext&) = delete;
  ParseContext& operator=(const ParseContext&) = delete;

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
  SymbolGroups groups;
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
  uint32_t beamNotes = 0;  // notes for the beam in the cell
  std::vector<BeamRecord> beamRecords;  // the beam's working list
  // The item array compaction wrote last and the flags of its items together; the symbol list
  // and the preference pass read these instead of every item when they are that cell's items.
  const ChartItem* compactedItems = nullptr;
  uint8_t compactedFlags = 0;
  uint16_t compactedGroups = 0;  // the groups that compaction wrote items of
  uint16_t serial = 0;
  // Items one sentence may add; tests lower it.
  uint32_t itemLimit = kMaxItemsPerSentence;
};
