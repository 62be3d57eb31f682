// For every entry of a grammar's right lists: how many binary rules come before it in its list
// and where its list ends. With these the parser jumps to a right cell's symbol in a long right
// list instead of walking every entry before it. For every list in strictly ascending order, a
// row over all right symbols tells at once whether the list has a symbol and where.
#pragma once

#include <cstdint>
#include <vector>

#include "grammar/GrammarTables.h"

class RightListJumps {
 public:
  explicit RightListJumps(const GrammarTables& grammar);
  // lists: a grammar's right-list table; it must outlive the jumps.
  explicit RightListJumps(const std::vector<RightListEntry>& lists);

  // The first entry at or after from whose symbol is not below wanted: wanted itself, a higher
  // symbol, or the list's end mark. from lies inside a list and below wanted.
  const RightListEntry* SkipTo(const RightListEntry* from, uint16_t wanted) const;

  // A symbol's column in the rows: the same for every list; symbols of no list share one column
  // that no row has.
  uint16_t ColumnOf(uint16_t symbol) const {
    for (size_t at = SlotOf(symbol);; at = (at + 1) & (columns_.size() - 1)) {
      const Slot& slot = columns_[at];
      if (slot.symbol == symbol) return slot.column;
      if (slot.symbol == GrammarTables::kEndOfSymbolList) return noColumn_;
    }
  }

  // The row of the list beginning at start; entryAt is null for a list not in ascending order.
  struct Row {
    const RightListEntry* segment = nullptr;  // where the row's entries begin (at or before start)
    // Per column, 1 + the place of its symbol's entry from segment on; 0: the row has no such
    // symbol. A table rather than bits: the parser asks for every pair of a left and a right
    // symbol, and most pairs have no rule.
    const uint16_t* entryAt = nullptr;
    uint64_t fold = 0;  // bit c % 64 for each column c of the row
  };
  Row RowOf(const RightListEntry* start) const;

  // The entry of the symbol of column in the list beginning at start (whose row is row), or null
  // when the list has no such symbol: what walking the list from start would land on.
  static const RightListEntry* Find(const RightListEntry* start, const Row& row, uint16_t column) {
    const uint16_t at = row.entryAt[column];
    if (at == 0) return nullptr;
    const RightListEntry* entry = row.segment + (at - 1);
    return entry < start ? nullptr : entry;
  }

  // What a symbol of a cell offers to joins and to the unary closure, the same in every cell:
  // read once from the grammar instead of from its tables for every cell built.
  struct SymbolParts {
    uint16_t column = 0;
    const RightListEntry* rightList = nullptr;  // null: the symbol starts no binary rule
    Row row;                                    // rightList's row
    uint32_t binaryStart = 0;                   // its first binary rule
    uint32_t unaryStart = 0;                    // its unary rules
    uint16_t unaryCount = 0;
  };
  // The parts of an encoded symbol; null for one past the grammar's symbols, which starts no
  // rule, and for every symbol when the jumps were made from a right-list table alone.
  const SymbolParts* PartsOf(uint16_t symbol) const {
    return symbol < symbolParts_.size() ? &symbolParts_[symbol] : nullptr;
  }

  // Whether a rule asks nothing of its parts' features and gives its result none: no
  // constraint, an empty feature program, no result value. Such a rule joins every pair of
  // items it is offered, into an item with no bundle. False for every rule when the jumps were
  // made from a right-list table alone.
  bool FeatureFree(uint32_t rule) const {
    return rule < featureFree_.size() && featureFree_[rule] != 0;
  }

  // The binary rules of the list before entry (inside the same list as start, at or after it)
  // counted from start.
  uint32_t RulesBetween(const RightListEntry* start, const RightListEntry* entry) const {
    return rulesBefore_[IndexOf(entry)] - rulesBefore_[IndexOf(start)];
  }

 private:
  void BuildRows(const std::vector<RightListEntry>& lists);
  void BuildSymbolParts(const std::vector<LeftSymbolRecord>& leftSymbols, size_t listCount);
  size_t SlotOf(uint16_t symbol) const {
    return (static_cast<size_t>(symbol) * 40503u >> 4) & (columns_.size() - 1);
  }

  size_t IndexOf(const RightListEntry* entry) const {
    return static_cast<size_t>(entry - lists_);
  }

  const RightListEntry* lists_;
  std::vector<uint32_t> rulesBefore_;  // per entry, from its list's first entry
  std::vector<uint32_t> listEnd_;      // per entry, the index of its list's end mark
  // Columns: an open-addressed table of (symbol, column), sized a power of two.
  struct Slot {
    uint16_t symbol = 0xFFFF;  // the end mark: empty
    uint16_t column = 0;
  };
  std::vector<Slot> columns_;
  uint16_t noColumn_ = 0;
  size_t rowLength_ = 0;  // columns, the one no list has included
  std::vector<uint32_t> segmentOf_;   // per entry, its segment (a run up to an end mark)
  std::vector<uint32_t> segmentStart_;  // per segment, its first entry
  static constexpr uint32_t kNoRow = UINT32_MAX;
  std::vector<uint32_t> rowOf_;         // per segment, its row in entryAt_; kNoRow: not ascending
  std::vector<uint16_t> entryAt_;       // rows of rowLength_ places
  std::vector<uint64_t> folds_;         // per row, its fold
  std::vector<SymbolParts> symbolParts_;  // by encoded symbol
  std::vector<uint8_t> featureFree_;      // by rule index
};
