/*
 * Turns a grammar's right-list table into lookups that replace walking a list. The table is cut
 * into segments, each a run up to an end mark. Every entry gets its rule count and list end, and
 * each strictly ascending segment gets a row that leads from a symbol's column to its entry.
 * Columns must exist before rows, and both before the parts of the symbols are gathered. The
 * entries are not copied: lists_ points into the caller's table.
 */
#include "translator/parser/RightListJumps.h"

#include <algorithm>
#include <array>

#include "core/features/FeatureBundle.h"

RightListJumps::RightListJumps(const GrammarTables& grammar)
    : RightListJumps(grammar.Contents().rightLists) {
  BuildSymbolParts(grammar.Contents().leftSymbols, grammar.Contents().rightLists.size());
  const std::span<const GrammarRule> rules = grammar.Rules();
  featureFree_.resize(rules.size());
  for (size_t r = 0; r < rules.size(); ++r) {
    const GrammarRuleRecord& features = rules[r].features;
    // One constraint, result value or non-empty program is enough to clear the flag.
    featureFree_[r] = features.leftConstraint == FeatureConstraint{} &&
                      features.rightConstraint == FeatureConstraint{} &&
                      features.resultValues == std::array<uint16_t, 3>{} &&
                      FeatureBundle::ProgramIsEmpty(features, grammar.Operations());
  }
}

RightListJumps::RightListJumps(const std::vector<RightListEntry>& lists) : lists_(lists.data()) {
  rulesBefore_.resize(lists.size());
  listEnd_.resize(lists.size());
  uint32_t before = 0;
  size_t listStart = 0;
  for (size_t k = 0; k < lists.size(); ++k) {
    // Stored before the entry's own rules are added: rule counts 2, 3 and 1 give 0, 2 and 5, so
    // RulesBetween from the first entry to the third is 5.
    rulesBefore_[k] = before;
    before += lists[k].ruleCount;
    if (lists[k].symbol != GrammarTables::kEndOfSymbolList) continue;
    std::fill(listEnd_.begin() + static_cast<std::ptrdiff_t>(listStart),
              listEnd_.begin() + static_cast<std::ptrdiff_t>(k) + 1, static_cast<uint32_t>(k));
    before = 0;
    listStart = k + 1;
  }
  // The grammar's check on loading makes sure every list in use ends inside the table; the
  // entries after the last end mark belong to no list.
  std::fill(listEnd_.begin() + static_cast<std::ptrdiff_t>(listStart), listEnd_.end(),
            static_cast<uint32_t>(lists.size()));
  BuildRows(lists);
}

void RightListJumps::BuildRows(const std::vector<RightListEntry>& lists) {
  constexpr uint16_t kEnd = GrammarTables::kEndOfSymbolList;
  std::vector<uint16_t> symbols;
  for (const RightListEntry& e : lists) {
    if (e.symbol != kEnd) symbols.push_back(e.symbol);
  }
  std::sort(symbols.begin(), symbols.end());
  symbols.erase(std::unique(symbols.begin(), symbols.end()), symbols.end());
  // Columns ascend with the symbols.
  size_t slots = 16;
  while (slots < symbols.size() * 2) slots *= 2;
  // At least half the slots stay empty, so a probe for a symbol of no list reaches an empty slot
  // and stops.
  columns_.assign(slots, Slot{});
  for (size_t c = 0; c < symbols.size(); ++c) {
    size_t at = SlotOf(symbols[c]);
    while (columns_[at].symbol != kEnd) at = (at + 1) & (columns_.size() - 1);
    columns_[at] = {symbols[c], static_cast<uint16_t>(c)};
  }
  // With symbols 7, 12 and 40 the columns are 0, 1 and 2, noColumn_ is 3 and a row has 4 places,
  // the last of them always 0.
  noColumn_ = static_cast<uint16_t>(symbols.size());
  rowLength_ = symbols.size() + 1;

  segmentOf_.resize(lists.size());
  for (size_t k = 0; k < lists.size();) {
    const auto segment = static_cast<uint32_t>(segmentStart_.size());
    segmentStart_.push_back(static_cast<uint32_t>(k));
    size_t end = k;
    bool ascending = true;
    for (; end < lists.size() && lists[end].symbol != kEnd; ++end) {
      segmentOf_[end] = segment;
      // Equal neighbours count as out of order too, since a row has one place per symbol.
      if (end > k && lists[end].symbol <= lists[end - 1].symbol) ascending = false;
    }
    // The mark belongs to its segment, so RowOf also works for an empty list.
    if (end < lists.size()) segmentOf_[end] = segment;
    // Places past 16 bits cannot be kept: such a list is merged as it stands.
    if (end - k >= 0xFFFF) ascending = false;
    rowOf_.push_back(ascending ? static_cast<uint32_t>(entryAt_.size()) : kNoRow);
    if (ascending) {
      entryAt_.resize(entryAt_.size() + rowLength_, 0);
      // Taken after the resize, which may move the rows.
      uint16_t* entryAt = &entryAt_[rowOf_.back()];
      uint64_t fold = 0;
      for (size_t at = k; at < end; ++at) {
        const uint16_t column = ColumnOf(lists[at].symbol);
        entryAt[column] = static_cast<uint16_t>(at - k + 1);
        fold |= uint64_t{1} << (column % 64);
      }
      folds_.push_back(fold);
    }
    k = listEnd_[k] + 1;
  }
}

void RightListJumps::BuildSymbolParts(const std::vector<LeftSymbolRecord>& leftSymbols,
                                      size_t listCount) {
  // Each record holds two symbols: symbol 7 is variant 1 of record 3. The cap keeps the end mark
  // from getting parts.
  const size_t count = std::min<size_t>(leftSymbols.size() * 2, GrammarTables::kEndOfSymbolList);
  symbolParts_.resize(count);
  for (size_t symbol = 0; symbol < count; ++symbol) {
    SymbolParts& parts = symbolParts_[symbol];
    parts.column = ColumnOf(static_cast<uint16_t>(symbol));
    const LeftSymbolRecord& block = leftSymbols[symbol / 2];
    const unsigned variant = symbol % 2;
    parts.unaryStart = block.UnaryStart(variant);
    parts.unaryCount = block.UnaryCount(variant);
    // The unary fields are already set, so a symbol without binary rules still offers its unary
    // ones while rightList stays null.
    if (block.BinaryCount(variant) == 0) continue;
    // The join reads a right list up to its end mark instead of measuring it first: the
    // grammar's check on loading makes sure that every right list of a symbol with binary
    // rules ends inside the table.
    const uint16_t start = block.RightList(variant);
    if (start == 0 || start >= listCount) continue;
    parts.rightList = lists_ + start;
    parts.row = RowOf(parts.rightList);
    parts.binaryStart = block.BinaryStart(variant);
  }
}

RightListJumps::Row RightListJumps::RowOf(const RightListEntry* start) const {
  const uint32_t segment = segmentOf_[IndexOf(start)];
  if (rowOf_[segment] == kNoRow) return {};
  // rowOf_ holds an offset into entryAt_, folds_ one value per row: with rows of 4 places, offset
  // 8 is fold 2.
  return {lists_ + segmentStart_[segment], &entryAt_[rowOf_[segment]],
          folds_[rowOf_[segment] / rowLength_]};
}

const RightListEntry* RightListJumps::SkipTo(const RightListEntry* from, uint16_t wanted) const {
  const RightListEntry* const end = lists_ + listEnd_[IndexOf(from)];
  // Doubling steps, then a binary search in the last step: most jumps are short.
  const RightListEntry* below = from;
  for (size_t step = 1;; step *= 2) {
    const RightListEntry* probe =
        static_cast<size_t>(end - below) > step ? below + step : end;
    // The end is tested before its symbol is read, as it may lie one past the table. For a symbol
    // at offset 5 from the start, the probes go to offsets 1, 3 and 7, and the search covers 4 to
    // 6.
    if (probe == end || probe->symbol >= wanted) {
      return std::lower_bound(below + 1, probe, wanted,
                              [](const RightListEntry& e, uint16_t s) { return e.symbol < s; });
    }
    below = probe;
  }
}
