// What a built cell offers to longer spans, read once from its symbol list instead of at every
// split that uses it: as a right part, its usable symbols; as a left part, those of its usable
// symbols that start binary rules, with their rule lists. Each symbol's items that can take part
// in a join are listed apart, so that a join never walks the others.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "grammar/GrammarTables.h"
#include "translator/chart/ChartCell.h"
#include "translator/parser/RightListJumps.h"

// The items of a symbol of a cell that a join can use (not excluded), by cell index in ascending
// order: those without the lexical rule-match mark, then those with it. A rule takes one kind.
struct LiveItems {
  uint32_t begin = 0;  // in the cell parts' item list
  uint16_t unmarked = 0;
  uint16_t marked = 0;
};

// A usable symbol of a cell as the right part of a join.
struct RightPart {
  uint16_t symbol = 0;  // encoded; kEndOfSymbolList ends a cell's list
  uint16_t bundle = 0;  // the symbol's union bundle in the cell's store
  uint16_t column = 0;  // the symbol's column in the right lists' rows
  LiveItems items;
};

// A usable symbol of a cell with binary rules, as the left part of a join.
struct LeftPart {
  const RightListEntry* rightList = nullptr;  // the symbol's right list (never null)
  RightListJumps::Row row;                    // the list's row
  uint32_t binaryStart = 0;                   // its first binary rule
  uint16_t bundle = 0;
  LiveItems items;
};

// The parts of the cells of one sentence, by chart cell index. A cell's parts are read from its
// symbol list when first asked for and read again when the cell has a new list.
class CellParts {
 public:
  struct Ranges {
    const LeftPart* left = nullptr;
    const LeftPart* leftEnd = nullptr;
    const RightPart* right = nullptr;  // ends with a kEndOfSymbolList entry
    bool rightAscending = false;       // the right parts' symbols strictly ascend
    uint64_t rightFold = 0;            // bit c % 64 for each right part's column c
  };

  // The cell item indices of a part's live items of one kind (marked: with the rule-match mark).
  // The pointers hold until the next Prepare.
  std::span<const uint16_t> Items(const LiveItems& live, bool marked) const {
    const uint16_t* begin = items_.data() + live.begin;
    return marked ? std::span<const uint16_t>(begin + live.unmarked, live.marked)
                  : std::span<const uint16_t>(begin, live.unmarked);
  }

  void Reset(size_t cellCount);

  // Reads the parts of cell (at index in the chart) unless they are read from its list already.
  // jumps: made from the grammar, which tell each symbol's parts.
  void Prepare(const RightListJumps& jumps, uint32_t index, const ChartCell& cell) {
    if (!IsReadFrom(index, cell)) Read(jumps, index, cell);
  }

  // Whether the parts of cell (at index) are read from its present list.
  bool IsReadFrom(uint32_t index, const ChartCell& cell) const {
    return index < cells_.size() && cells_[index].source == cell.SymbolList &&
           cell.SymbolList != nullptr;
  }

  // The parts of a prepared cell; the pointers hold until the next Prepare.
  Ranges Of(uint32_t index) const {
    const Record& record = cells_[index];
    return {left_.data() + record.leftBegin, left_.data() + record.leftEnd,
            right_.data() + record.rightBegin, record.rightAscending, record.rightFold};
  }

  // Forgets the parts of a cell that is being built again.
  void Forget(uint32_t index) {
    if (index < cells_.size()) cells_[index].source = nullptr;
  }

 private:
  struct Record {
    const SymbolListEntry* source = nullptr;  // the list the parts were read from
    uint32_t leftBegin = 0, leftEnd = 0, rightBegin = 0;
    uint64_t rightFold = 0;
    bool rightAscending = false;
  };

  void Read(const RightListJumps& jumps, uint32_t index, const ChartCell& cell);

  std::vector<Record> cells_;
  std::vector<LeftPart> left_;
  std::vector<RightPart> right_;
  std::vector<uint16_t> items_;  // the live items of every part
};
