// The parts of built cells.
#include "translator/parser/CellParts.h"

void CellParts::Reset(size_t cellCount) {
  cells_.assign(cellCount, Record{});
  left_.clear();
  right_.clear();
}

void CellParts::Read(const GrammarTables& grammar, const RightListJumps& jumps, uint32_t index,
                     const ChartCell& cell) {
  if (index >= cells_.size()) cells_.resize(index + 1);
  Record& record = cells_[index];
  constexpr uint16_t kEnd = GrammarTables::kEndOfSymbolList;
  const auto& leftSymbols = grammar.Contents().leftSymbols;
  const auto& lists = grammar.Contents().rightLists;
  record.source = cell.SymbolList;
  record.leftBegin = static_cast<uint32_t>(left_.size());
  record.rightBegin = static_cast<uint32_t>(right_.size());
  uint32_t first = 0;
  bool ascending = true;
  if (cell.SymbolList != nullptr) {
    for (const SymbolListEntry* s = cell.SymbolList; s->symbol != kEnd; first += s->count, ++s) {
      if ((s->flags & SymbolListEntry::kUsable) == 0) continue;
      const auto at = static_cast<uint16_t>(first);
      if (right_.size() > record.rightBegin && right_.back().symbol >= s->symbol) ascending = false;
      right_.push_back({s->symbol, at, s->count, s->bundle, jumps.ColumnOf(s->symbol)});
      // A symbol past the table has no rules.
      if (s->symbol / 2u >= leftSymbols.size()) continue;
      const LeftSymbolRecord& block = leftSymbols[s->symbol / 2u];
      const unsigned variant = s->symbol % 2u;
      if (block.BinaryCount(variant) == 0) continue;
      // The join reads a right list up to its end mark instead of measuring it first: the
      // grammar's check on loading makes sure that every right list of a symbol with binary
      // rules ends inside the table.
      const uint16_t start = block.RightList(variant);
      if (start == 0 || start >= lists.size()) continue;
      left_.push_back({&lists[start], jumps.RowOf(&lists[start]), block.BinaryStart(variant), at,
                       s->count, s->bundle});
    }
  }
  right_.push_back({kEnd, 0, 0, 0, 0});
  record.rightAscending = ascending;
  record.leftEnd = static_cast<uint32_t>(left_.size());
}
