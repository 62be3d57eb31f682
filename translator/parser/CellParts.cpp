// The parts of built cells.
#include "translator/parser/CellParts.h"

void CellParts::Reset(size_t cellCount) {
  cells_.assign(cellCount, Record{});
  left_.clear();
  right_.clear();
  items_.clear();
}

namespace {

// Appends the live items among count items from first on to list.
inline LiveItems ReadLiveItems(const ChartItem* items, uint32_t first, uint32_t count,
                               std::vector<uint16_t>& list) {
  LiveItems live;
  live.begin = static_cast<uint32_t>(list.size());
  // Marked items are rare: a second pass only for a symbol that has one.
  uint16_t marked = 0;
  for (uint32_t k = first; k < first + count; ++k) {
    const uint8_t flags = items[k].flags;
    if ((flags & kItemExcludedFlag) != 0) continue;
    if ((flags & kItemRuleMatchFlag) != 0) {
      ++marked;
    } else {
      list.push_back(static_cast<uint16_t>(k));
    }
  }
  live.unmarked = static_cast<uint16_t>(list.size() - live.begin);
  if (marked != 0) {
    for (uint32_t k = first; k < first + count; ++k) {
      if ((items[k].flags & (kItemExcludedFlag | kItemRuleMatchFlag)) == kItemRuleMatchFlag) {
        list.push_back(static_cast<uint16_t>(k));
      }
    }
  }
  live.marked = marked;
  return live;
}

}  // namespace

void CellParts::Read(const RightListJumps& jumps, uint32_t index, const ChartCell& cell) {
  if (index >= cells_.size()) cells_.resize(index + 1);
  Record& record = cells_[index];
  constexpr uint16_t kEnd = GrammarTables::kEndOfSymbolList;
  record.source = cell.SymbolList;
  record.leftBegin = static_cast<uint32_t>(left_.size());
  record.rightBegin = static_cast<uint32_t>(right_.size());
  uint32_t first = 0;
  bool ascending = true;
  uint32_t lastSymbol = 0;  // 1 + the symbol of the last right part; 0: none yet
  uint64_t fold = 0;
  if (cell.SymbolList != nullptr) {
    for (const SymbolListEntry* s = cell.SymbolList; s->symbol != kEnd; first += s->count, ++s) {
      if ((s->flags & SymbolListEntry::kUsable) == 0) continue;
      // A symbol with no live item joins nothing: it is no part.
      const LiveItems live = ReadLiveItems(cell.Items, first, s->count, items_);
      if (live.unmarked == 0 && live.marked == 0) continue;
      if (lastSymbol > s->symbol) ascending = false;
      lastSymbol = s->symbol + 1u;
      const RightListJumps::SymbolParts* parts = jumps.PartsOf(s->symbol);
      const uint16_t column = parts != nullptr ? parts->column : jumps.ColumnOf(s->symbol);
      right_.push_back({s->symbol, s->bundle, column, live});
      fold |= uint64_t{1} << (column % 64);
      // A symbol past the grammar's symbols starts no rule.
      if (parts == nullptr || parts->rightList == nullptr) continue;
      left_.push_back({parts->rightList, parts->row, parts->binaryStart, s->bundle, live});
    }
  }
  right_.push_back({kEnd, 0, 0, {}});
  record.rightAscending = ascending;
  record.rightFold = fold;
  record.leftEnd = static_cast<uint32_t>(left_.size());
}
