// The working store of the chart cell being built: items grouped by symbol and feature class,
// the beam, forced categories, and compaction into the cell's items and symbol list.
#pragma once

#include <cstdint>
#include <span>

#include "translator/parser/ParseContext.h"

// Adds an item with its bundle (empty: none) to the current cell. forced: the item carries a
// forced category (only meaningful in cells with a required category). Throws
// HitLimitException past 600,000 items in the sentence.
void AddItem(ParseContext& context, uint16_t encodedSymbol, const ChartItem& item,
             std::span<const uint16_t> bundle, bool forced);

// Makes the best entries of the beam list active again, within the beam margin.
void PruneByBeam(ParseContext& context);

// Imposes the cell's required category; returns true when the entries were replaced by the
// cell's forced readings (the unary closure then runs again).
bool ApplyForcedCategory(ParseContext& context);

// Single-best parses: drops competitors of preferred items.
void PreferMarkedItems(ParseContext& context);

// Writes the active entries into the cell's items (chart arena). Throws HitLimitException at
// 65,000 items.
void CompactCell(ParseContext& context);

// Writes the cell's symbol list (chart arena). Throws HitLimitException past 3,000 symbols.
void BuildSymbolList(ParseContext& context, ChartCell& cell);

// Empties the store.
void EndCell(ParseContext& context);

// The bundle of an item in a cell's store; empty for none. Inline: the parser asks for every
// pair of parts it tries, and most items have none.
inline std::span<const uint16_t> ItemBundle(const ChartCell& cell, uint16_t offset) {
  if (offset == 0 || !cell.FeatureStore) return {};
  return cell.FeatureStore->Bundle(offset);
}
