// The parts of built cells.
#include "translator/parser/CellParts.h"

void CellParts::Reset(size_t cellCount) {
  cells_.assign(cellCount, Record{});
  left_.clear();
  right_.clear();
}

void CellParts::Read(const RightListJumps& jumps, uint32_t index, const ChartCell& cell) {
  if (index >= cells_.size()) cells_.resize(index + 1);
  Record& record = cells_[index];
  constexpr uint16_t kEnd = GrammarTables::kEndOfSymbolList;
  record.source = cell.SymbolList;
  record.leftBegin = static_cast<uint32_t>(left_.size());
  record.rightBegin = static_cast<uint32_t>(right_.size());
  uint32_t first = 0;
  bool ascending = true;
  uint64_t fold = 0;
  if (cell.SymbolList != nullptr) {
    for (const SymbolListEntry* s = cell.SymbolList; s->symbol != kEnd; first += s->count, ++s) {
      if ((s->flags & SymbolListEntry::kUsable) == 0) continue;
      const auto at = static_cast<uint16_t>(first);
      if (right_.size() > record.rightBegin && right_.back().symbol >= s->symbol) ascending = false;
      const RightListJumps::SymbolParts* parts = jumps.PartsOf(s->symbol);
      const uint16_t column = parts != nullptr ? parts->column : jumps.ColumnOf(s->symbol);
      right_.push_back({s->symbol, at, s->count, s->bundle, column});
      fold |= uint64_t{1} << (column % 64);
      // A symbol past the grammar's symbols starts no rule.
      if (parts == nullptr || parts->rightList == nullptr) continue;
      left_.push_back({parts->rightList, parts->row, parts->binaryStart, at, s->count, s->bundle});
    }
  }
  right_.push_back({kEnd, 0, 0, 0, 0});
  record.rightAscending = ascending;
  record.rightFold = fold;
  record.leftEnd = static_cast<uint32_t>(left_.size());
}
