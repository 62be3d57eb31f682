// Cell building, binary joins, unary closure, sweeps and the flat chain.
#include "translator/parser/ChartParser.h"

#include <cassert>
#include <mutex>
#include <new>
#include <utility>

#include "core/features/FeatureBundle.h"
#include "core/features/FeatureNameTable.h"
#include "core/features/HitLimitException.h"
#include "grammar/GrammarTables.h"
#include "translator/parser/CellWorkingStore.h"
#include "translator/parser/ChartParseState.h"
#include "translator/parser/IslandSpans.h"
#include "translator/parser/ParseServices.h"

namespace {

// Cells of every translation of the process are built one at a time: the cells of a span are
// built under one hold of the lock rather than a lock per cell. A plain mutex: combining a span
// never combines another, so the lock is never entered again by its holder.
std::mutex& ChartLock() {
  static std::mutex lock;
  return lock;
}

ChartCell& CellAt(ParseContext& context, uint16_t i, uint16_t j) {
  return context.state->sentence.cells[ChartCellIndex(i, j)];
}

bool IsUsablePart(const ChartCell& cell) {
  return (cell.Flags & kCellClosedFlag) == 0 && cell.ItemCount != 0 && cell.SymbolList != nullptr;
}

// Reads the parts of a usable cell and marks it usable: as a left part only if it starts a
// binary rule. Every usable cell is read here, when it is built or when the parse starts, so
// the joins take its parts without asking at every split whether they are read.
void MarkUsablePart(ParseContext& context, uint16_t i, uint16_t j, const ChartCell& cell) {
  const uint32_t index = ChartCellIndex(i, j);
  context.cellParts.Prepare(*context.rightListJumps, index, cell);
  const CellParts::Ranges parts = context.cellParts.Of(index);
  context.usableParts.Set(i, j, parts.left != parts.leftEnd, true);
}

// Reads the usable parts from the cells when the parse starts.
void PrepareUsableParts(ParseContext& context) {
  if (context.usablePartsReady) return;
  const uint16_t n = context.state->sentence.wordCount;
  context.usableParts.Reset(n);
  context.cellParts.Reset(ChartCellCount(n));
  // Reset leaves every cell unusable: only the usable ones are set.
  for (uint16_t j = 0; j < n; ++j) {
    for (uint16_t i = 0; i <= j; ++i) {
      const ChartCell& cell = CellAt(context, i, j);
      if (IsUsablePart(cell)) MarkUsablePart(context, i, j, cell);
    }
  }
  context.usablePartsReady = true;
}

bool MarkedAs(uint8_t itemFlags, bool ruleBit) {
  return ((itemFlags & kItemRuleMatchFlag) != 0) == ruleBit;
}

void StartCell(ParseContext& context) {
  context.serial = 0;
  context.closureDepth = -1;
  ChartCell& cell = *context.cell;
  ChartParseState& state = *context.state;
  const GrammarTables& grammar = *context.grammar;
  // Copy first: the lexical array is freed once its items are entries.
  std::vector<ChartItem>& lexical = context.lexicalItems;
  lexical.assign(cell.Items, cell.Items + cell.ItemCount);
  cell.FreeItems();
  for (ChartItem item : lexical) {
    item.grammarSymbol = context.services->CategoryOfReading(item.firstIndex);
    // A category no grammar has cannot be encoded; such a reading takes no part.
    if (item.grammarSymbol >= GrammarTables::kSymbolLimit) continue;
    if (state.sentence.beamWidth != 0) {
      item.score =
          context.services->ScoreLexicalReading(item.firstIndex, context.spanLen, context.spanEnd);
    }
    std::array<uint16_t, kMaxBundleWords> bundle{};
    const size_t length = EncodeFeatureBundle(
        bundle, item.grammarSymbol, context.services->GrammarCodesOfReading(item.firstIndex),
        grammar.Features(), *context.names);
    AddItem(context, item.EncodedSymbol(), item, std::span<const uint16_t>(bundle.data(), length),
            /*forced=*/false);
  }
}

// bundle: the item's, empty for none.
void BuildBinaryItem(ParseContext& context, const GrammarRule& rule, uint16_t ruleIndex,
                     const ChartItem& left, uint16_t leftIndex, const ChartItem& right,
                     uint16_t rightIndex, std::span<const uint16_t> bundle) {
  ChartItem item;
  item.grammarSymbol = rule.resultSymbol;
  item.flags = static_cast<uint8_t>((rule.ResultVariant() ? kItemVariantFlag : 0) |
                                    ((left.flags | right.flags) & kItemPriorityFlag));
  item.split = static_cast<uint8_t>(context.split);
  item.firstIndex = leftIndex;
  item.secondIndex = rightIndex;
  item.ruleIndex = ruleIndex;
  if (context.state->sentence.beamWidth != 0) {
    item.score = context.services->RulePriorScore(item) + left.score + right.score;
  }
  AddItem(context, static_cast<uint16_t>(rule.resultSymbol * 2 + (rule.ResultVariant() ? 1 : 0)),
          item, bundle, /*forced=*/false);
}

// The pairs of a rule that asks for features: each part's constraint, then the unification.
// Apart from the joins without features, which are most, so that theirs stay lean.
[[gnu::noinline]] void JoinWithFeatures(ParseContext& context, const GrammarRule& rule, uint16_t r,
                                        std::span<const uint16_t> lefts,
                                        std::span<const uint16_t> rights) {
  const GrammarTables& grammar = *context.grammar;
  const FeatureTables& features = grammar.Features();
  const ChartCell& leftCell = *context.leftCell;
  const ChartCell& rightCell = *context.rightCell;
  for (const uint16_t l : lefts) {
    const ChartItem& left = leftCell.Items[l];
    const auto leftBundle = ItemBundle(leftCell, left.bundleOffset);
    if (!FeatureBundle::IsCompatible(features, rule.features.leftConstraint, leftBundle)) continue;
    for (const uint16_t rr : rights) {
      const ChartItem& right = rightCell.Items[rr];
      const auto rightBundle = ItemBundle(rightCell, right.bundleOffset);
      if (!FeatureBundle::IsCompatible(features, rule.features.rightConstraint, rightBundle)) {
        continue;
      }
      FeatureResultSlots slots;
      if (!FeatureBundle::Unify(features, slots, rule.features, grammar.Operations(), leftBundle,
                                rightBundle)) {
        continue;
      }
      std::array<uint16_t, kMaxBundleWords> out;  // Merge fills what it returns
      BuildBinaryItem(context, rule, r, left, l, right, rr,
                      FeatureBundle::Merge(features, slots, rule.features, out));
    }
  }
}

void ApplyBinaryRules(ParseContext& context, uint32_t firstRule, uint32_t ruleCount,
                      const LiveItems& leftLive, std::span<const uint16_t> leftGroup,
                      const LiveItems& rightLive, std::span<const uint16_t> rightGroup) {
  const GrammarTables& grammar = *context.grammar;
  const FeatureTables& features = grammar.Features();
  const ChartCell& leftCell = *context.leftCell;
  const ChartCell& rightCell = *context.rightCell;
  const CellParts& parts = context.cellParts;
  const unsigned firstWord = context.spanEnd - context.spanLen;
  for (uint32_t r = firstRule; r < firstRule + ruleCount; ++r) {
    const GrammarRule& rule = grammar.Rule(r);
    if (rule.firstWordIndex > firstWord) continue;
    if (rule.SpanFlagOnly() && (context.cell->Flags & kCellSequenceSpanFlag) == 0) continue;
    const bool featureFree = context.rightListJumps->FeatureFree(r);
    if (!featureFree &&
        (!FeatureBundle::Subsumes(features, rule.features.leftConstraint, leftGroup) ||
         !FeatureBundle::Subsumes(features, rule.features.rightConstraint, rightGroup))) {
      continue;
    }
    const std::span<const uint16_t> lefts = parts.Items(leftLive, rule.LeftMarked());
    const std::span<const uint16_t> rights = parts.Items(rightLive, rule.RightMarked());
    if (lefts.empty() || rights.empty()) continue;
    if (!featureFree) {
      JoinWithFeatures(context, rule, static_cast<uint16_t>(r), lefts, rights);
      continue;
    }
    // Every pair joins, with no bundle: no test, no unification.
    for (const uint16_t l : lefts) {
      for (const uint16_t rr : rights) {
        BuildBinaryItem(context, rule, static_cast<uint16_t>(r), leftCell.Items[l], l,
                        rightCell.Items[rr], rr, {});
      }
    }
  }
}

// How far CombineCells walks a rule list before it searches it.
constexpr int kWalkedEntries = 8;

void CombineCells(ParseContext& context, uint32_t leftIndex, uint32_t rightIndex) {
  // Both cells are usable parts (the splits come from the usable bits), so their parts are read.
  const ChartCell& left = *context.leftCell;
  const ChartCell& right = *context.rightCell;
  constexpr uint16_t kEnd = GrammarTables::kEndOfSymbolList;
  const CellParts& parts = context.cellParts;
  const RightListJumps& jumps = *context.rightListJumps;
  assert(IsUsablePart(left) && parts.IsReadFrom(leftIndex, left));
  assert(IsUsablePart(right) && parts.IsReadFrom(rightIndex, right));
  const CellParts::Ranges leftParts = parts.Of(leftIndex);
  const CellParts::Ranges rightRanges = parts.Of(rightIndex);
  const RightPart* const rightParts = rightRanges.right;
  for (const LeftPart* l = leftParts.left; l != leftParts.leftEnd; ++l) {
    const RightListEntry* const listStart = l->rightList;
    const auto leftGroup = ItemBundle(left, l->bundle);
    if (l->row.entryAt != nullptr && rightRanges.rightAscending) {
      // Most left symbols join no right symbol of the cell: the folds tell most of those at once.
      if ((l->row.fold & rightRanges.rightFold) == 0) continue;
      // The list's row answers for each right symbol at once: what the merge below finds.
      for (const RightPart* r = rightParts; r->symbol != kEnd; ++r) {
        const RightListEntry* e = RightListJumps::Find(listStart, l->row, r->column);
        if (e == nullptr) continue;
        ApplyBinaryRules(context, l->binaryStart + jumps.RulesBetween(listStart, e), e->ruleCount,
                         l->items, leftGroup, r->items, ItemBundle(right, r->bundle));
      }
      continue;
    }
    // Lists out of order are merged as they stand. Both lists end with kEnd, the highest symbol,
    // so the search of the rule list for a right symbol stops at that symbol or at the list's end
    // without a second test. A right cell has few symbols and a rule list may have hundreds:
    // jump, do not walk.
    const RightListEntry* e = listStart;
    for (const RightPart* r = rightParts; r->symbol != kEnd; ++r) {
      const uint16_t wanted = r->symbol;
      // Most jumps are a few entries: walk those, search the longer ones.
      for (int step = 0; e->symbol < wanted; ++step, ++e) {
        if (step == kWalkedEntries) {
          e = jumps.SkipTo(e, wanted);
          break;
        }
      }
      if (e->symbol == kEnd) break;
      if (e->symbol != wanted) continue;
      ApplyBinaryRules(context, l->binaryStart + jumps.RulesBetween(listStart, e), e->ruleCount,
                       l->items, leftGroup, r->items, ItemBundle(right, r->bundle));
      ++e;
    }
  }
}

void BuildUnaryItem(ParseContext& context, const GrammarRule& rule, uint16_t ruleIndex,
                    uint16_t partSymbol, const ChartItem& part, uint16_t partSerial, bool forced) {
  const FeatureTables& features = context.grammar->Features();
  FeatureResultSlots slots;
  const bool featureFree = context.rightListJumps->FeatureFree(ruleIndex);
  if (!featureFree &&
      !FeatureBundle::Unify(features, slots, rule.features, context.grammar->Operations(),
                            ItemBundle(*context.cell, part.bundleOffset), {})) {
    return;
  }
  ChartItem item;
  item.grammarSymbol = rule.resultSymbol;
  item.flags = static_cast<uint8_t>((rule.ResultVariant() ? kItemVariantFlag : 0) |
                                    (part.flags & (kItemPreferredFlag | kItemPriorityFlag)));
  item.split = kUnaryItemSplit;
  item.firstIndex = partSymbol;
  item.secondIndex = partSerial;
  item.ruleIndex = ruleIndex;
  if (context.state->sentence.beamWidth != 0) {
    item.score = context.services->RulePriorScore(item) + part.score;
  }
  std::array<uint16_t, kMaxBundleWords> out;  // Merge fills what it returns
  const auto bundle = featureFree ? std::span<const uint16_t>()
                                  : FeatureBundle::Merge(features, slots, rule.features, out);
  AddItem(context, static_cast<uint16_t>(rule.resultSymbol * 2 + (rule.ResultVariant() ? 1 : 0)),
          item, bundle, forced);
}

// The unary rules of an encoded symbol: first rule and count.
std::pair<uint32_t, uint16_t> UnaryRulesOf(const ParseContext& context, uint16_t symbol) {
  if (symbol / 2u >= GrammarTables::kFirstAnonymousSymbol) return {0, 0};
  if (const RightListJumps::SymbolParts* parts = context.rightListJumps->PartsOf(symbol)) {
    return {parts->unaryStart, parts->unaryCount};
  }
  const LeftSymbolRecord& block = context.grammar->LeftSymbol(symbol / 2u);
  const unsigned variant = symbol % 2u;
  return {block.UnaryStart(variant), block.UnaryCount(variant)};
}

bool Before(const ClosurePosition& a, const ClosurePosition& b) {
  return a.group < b.group || (a.group == b.group && a.entry < b.entry);
}

void ApplyUnaryRules(ParseContext& context, uint32_t firstRule, uint32_t ruleCount) {
  const GrammarTables& grammar = *context.grammar;
  const bool required = context.cell->RequiredCategory != 0;
  auto current = [&]() -> const ChartEntry& {
    const ClosurePosition& at = context.closureStack[context.closureDepth];
    return context.groups[at.group].entries[at.entry];
  };
  const bool excluded = (current().entryFlags & ChartEntry::kExcluded) != 0;
  if (!required && excluded) return;
  const bool forced = required && !excluded;
  for (uint32_t r = firstRule; r < firstRule + ruleCount; ++r) {
    const GrammarRule& rule = grammar.Rule(r);
    // The store may have moved: read the entry again for every rule.
    const ClosurePosition at = context.closureStack[context.closureDepth];
    const ChartEntry& entry = current();
    const ChartItem part = entry.best;
    const uint16_t partSerial = entry.serial;
    if (!MarkedAs(part.flags, rule.LeftMarked())) continue;
    if (rule.SpanFlagOnly() && (context.cell->Flags & kCellSequenceSpanFlag) == 0) continue;
    if (!context.rightListJumps->FeatureFree(r) &&
        !FeatureBundle::IsCompatible(grammar.Features(), rule.features.leftConstraint,
                                     ItemBundle(*context.cell, part.bundleOffset))) {
      continue;
    }
    context.changedGroup = ParseContext::kNone;
    context.changedEntry = ParseContext::kNone;
    BuildUnaryItem(context, rule, static_cast<uint16_t>(r), context.groups[at.group].symbol, part,
                   partSerial, forced);
    if (context.changedGroup == ParseContext::kNone) continue;
    const ClosurePosition changed{context.changedGroup, context.changedEntry};
    if (!Before(changed, context.closureStack[0])) continue;
    // The main loop has passed this entry: close it here.
    if (static_cast<size_t>(context.closureDepth) + 1 >= ParseContext::kClosureDepth) {
      throw HitLimitException();
    }
    context.closureStack[++context.closureDepth] = changed;
    const auto [first, count] = UnaryRulesOf(context, context.groups[changed.group].symbol);
    ApplyUnaryRules(context, first, count);
    --context.closureDepth;
  }
}

void CloseUnary(ParseContext& context) {
  if (context.groups.empty()) return;
  context.closureDepth = 0;
  ClosurePosition& main = context.closureStack[0];
  main = {0, 0};
  for (; main.group < context.groups.size(); ++main.group, main.entry = 0) {
    const auto [first, count] = UnaryRulesOf(context, context.groups[main.group].symbol);
    if (count == 0) continue;
    for (; main.entry < context.groups[main.group].entries.size(); ++main.entry) {
      ApplyUnaryRules(context, first, count);
    }
  }
  context.closureDepth = -1;
}

void BuildCell(ParseContext& context, uint16_t i, uint16_t j) {
  ChartCell& cell = CellAt(context, i, j);
  context.cellParts.Forget(ChartCellIndex(i, j));
  std::vector<uint16_t>& splits = context.splits;
  splits.clear();
  context.usableParts.ForEachSplit(i, j, [&](uint32_t k) { splits.push_back(static_cast<uint16_t>(k)); });
  // Most cells of a long sentence have no reading and no pair of parts: nothing can come into
  // them, so they skip the working store.
  if (splits.empty() && cell.ItemCount == 0 && cell.RequiredCategory == 0) {
    // With no items it is no usable part: its bits are clear already.
    cell.FreeItems();
    cell.SymbolList = nullptr;
    return;
  }
  ChartParseState& state = *context.state;
  context.spanLen = i;
  context.spanEnd = j;
  context.cell = &cell;
  try {
    context.topListOn = false;
    StartCell(context);
    if (state.sentence.beamWidth != 0 && cell.RequiredCategory == 0) context.topListOn = true;
    context.beamNotes = 0;
    for (const uint16_t k : splits) {
      context.split = k;
      const uint32_t leftIndex = ChartCellIndex(i - k - 1, j - k - 1);
      const uint32_t rightIndex = ChartCellIndex(k, j);
      // A closed cell has its usable bits clear: no split has it as a part.
      context.leftCell = &context.state->sentence.cells[leftIndex];
      context.rightCell = &context.state->sentence.cells[rightIndex];
      CombineCells(context, leftIndex, rightIndex);
    }
    context.topListOn = false;
    if (cell.RequiredCategory == 0) PruneByBeam(context);
    CloseUnary(context);
    if (cell.RequiredCategory != 0 && ApplyForcedCategory(context)) CloseUnary(context);
    CompactCell(context);
    if ((state.sentence.flags & kSingleBestParseFlag) != 0) PreferMarkedItems(context);
    BuildSymbolList(context, cell);
    EndCell(context);
    // Its parts are read now rather than at its first split: a cell with no symbol that starts
    // a binary rule is then left out of the splits where it would be the left part.
    if (IsUsablePart(cell)) {
      MarkUsablePart(context, i, j, cell);
    } else {
      context.usableParts.Set(i, j, false);
    }
  } catch (...) {
    context.closureDepth = -1;
    context.topListOn = false;
    EndCell(context);
    throw;
  }
}

}  // namespace

void CombineSpan(ParseContext& context, uint16_t i0, uint16_t j0) {
  const std::lock_guard<std::mutex> hold(ChartLock());
  PrepareUsableParts(context);
  for (uint16_t i = 0; i <= i0; ++i) {
    for (uint16_t j = static_cast<uint16_t>(j0 - i0 + i); j <= j0; ++j) {
      const ChartCell& cell = CellAt(context, i, j);
      if ((cell.Flags & kCellClosedFlag) != 0) continue;
      if ((cell.Flags & kCellIslandFlag) != 0 && i != i0) continue;
      BuildCell(context, i, j);
    }
  }
  for (uint16_t i = 0; i < i0; ++i) {
    for (uint16_t j = static_cast<uint16_t>(j0 - i0 + i); j <= j0; ++j) {
      ChartCell& cell = CellAt(context, i, j);
      // A cell that is no usable part has its bits clear already.
      if (IsUsablePart(cell)) context.usableParts.Set(i, j, false);
      cell.Flags |= kCellClosedFlag;
    }
  }
}

void SweepChart(ParseContext& context) {
  ChartParseState& state = *context.state;
  state.sentence.itemsAdded = 0;
  const uint16_t n = state.sentence.wordCount;
  if (n == 0) return;
  for (uint16_t i = 0; i + 1 < n; ++i) {
    for (uint16_t j = i; j < n; ++j) {
      if ((CellAt(context, i, j).Flags & kCellIslandFlag) != 0) CombineSpan(context, i, j);
    }
  }
  CombineSpan(context, static_cast<uint16_t>(n - 1), static_cast<uint16_t>(n - 1));
}

void BuildFlatChain(ParseContext& context) {
  ChartParseState& state = *context.state;
  state.sentence.flags |= kAlternatePathFlag;
  const uint16_t n = state.sentence.wordCount;
  uint16_t next = 0;
  for (uint16_t s = 0; s < n; ++s) {
    for (uint16_t j = static_cast<uint16_t>(n - 1);; --j) {
      const uint16_t i = static_cast<uint16_t>(j - s);
      ChartCell& cell = CellAt(context, i, j);
      int best = -1;
      float bestScore = 0.0f;
      if (s == next) {
        for (uint16_t k = 0; k < cell.ItemCount; ++k) {
          const ChartItem& item = cell.Items[k];
          if (item.split != kLexicalItemSplit) continue;
          if (item.grammarSymbol == 0 &&
              context.services->CategoryOfReading(item.firstIndex) >= GrammarTables::kSymbolLimit) {
            continue;
          }
          const float score = context.services->ScoreLexicalReading(item.firstIndex, i, j);
          if (best < 0 || score > bestScore) {
            best = k;
            bestScore = score;
          }
        }
      }
      if (best >= 0) {
        ChartItem item = cell.Items[best];
        // Cells never built still hold the reading's symbol unset.
        if (item.grammarSymbol == 0)
          item.grammarSymbol = context.services->CategoryOfReading(item.firstIndex);
        item.bundleOffset = 0;
        item.flags &=
            kItemPriorityFlag | kItemPreferredFlag | kItemRuleMatchFlag | kItemVariantFlag;
        cell.Items[0] = item;
        cell.ItemCount = 1;
        auto* list = static_cast<SymbolListEntry*>(
            state.sentence.chartArena.Allocate(2 * sizeof(SymbolListEntry)));
        new (&list[0]) SymbolListEntry{item.EncodedSymbol(), 1, 0, SymbolListEntry::kUsable};
        new (&list[1]) SymbolListEntry{GrammarTables::kEndOfSymbolList, 0, 0, 0};
        cell.SymbolList = list;
        next = static_cast<uint16_t>(j + 1);
      } else {
        cell.FreeItems();
        cell.ItemCount = 0;
        cell.Items = nullptr;
        cell.SymbolList = nullptr;
      }
      if (j == s) break;
    }
  }
}

void ReleaseChartContents(ChartParseState& state) {
  for (ChartCell& cell : state.sentence.cells) {
    cell.FreeItems();
    cell.SymbolList = nullptr;
  }
  state.sentence.chartArena.Reset(/*keep=*/false);
}

int RunParse(ParseContext& context) {
  ChartParseState& state = *context.state;
  try {
    context.services->MarkPhraseBoundaries(state);
    MarkIslandSpans(state, *context.grammar, *context.services);
    if ((state.sentence.flags & kDoNotParseFlag) != 0) {
      BuildFlatChain(context);
    } else {
      SweepChart(context);
    }
    context.services->SelectBestParses(state);
    ReleaseChartContents(state);
  } catch (const std::exception& e) {
    const bool limit = dynamic_cast<const HitLimitException*>(&e) != nullptr ||
                       dynamic_cast<const std::bad_alloc*>(&e) != nullptr;
    if (!limit || (state.sentence.flags & kAlternatePathFlag) != 0 ||
        state.sentence.fallbackAllowed == 0)
      throw;
    context.services->ReleaseForest(state);
    for (ChartCell& cell : state.sentence.cells) cell.FeatureStore.reset();
    BuildFlatChain(context);
    context.services->SelectBestParses(state);
    ReleaseChartContents(state);
    return kParsePartial;
  }
  if (!state.bestParseFound || state.firstTreeCount < 0.5f) return kParseNoUsableParse;
  if (state.sentence.fragmentUsed != 0 || (state.sentence.flags & kDoNotParseFlag) != 0)
    return kParsePartial;
  return kParseComplete;
}

namespace {

// The working lists of the last context of the thread that ended, with their memory.
struct SpareWorkingLists {
  SymbolGroups groups;
  std::vector<std::vector<ChartItem>> derivationLists;
  std::vector<ChartItem> lexicalItems;
  std::vector<SymbolListEntry> symbolList;
  UsableParts usableParts;
  CellParts cellParts;
  std::vector<uint16_t> splits;
  std::vector<BeamRecord> beamRecords;
};

SpareWorkingLists& Spare() {
  thread_local SpareWorkingLists spare;
  return spare;
}

}  // namespace

ParseContext::ParseContext(ChartParseState& state_, const GrammarTables& grammar_,
                           ParseServices& services_, FeatureNameTable& names_,
                           const RightListJumps* jumps)
    : state(&state_),
      grammar(&grammar_),
      services(&services_),
      names(&names_),
      ownJumps(jumps == nullptr ? std::make_unique<RightListJumps>(grammar_) : nullptr),
      rightListJumps(jumps == nullptr ? ownJumps.get() : jumps) {
  // Every list is emptied or reset where a parse or a cell starts using it.
  SpareWorkingLists& spare = Spare();
  groups = std::move(spare.groups);
  groups.clear();
  derivationLists = std::move(spare.derivationLists);
  lexicalItems = std::move(spare.lexicalItems);
  symbolList = std::move(spare.symbolList);
  usableParts = std::move(spare.usableParts);
  cellParts = std::move(spare.cellParts);
  splits = std::move(spare.splits);
  beamRecords = std::move(spare.beamRecords);
}

ParseContext::~ParseContext() {
  SpareWorkingLists& spare = Spare();
  spare.groups = std::move(groups);
  spare.derivationLists = std::move(derivationLists);
  spare.lexicalItems = std::move(lexicalItems);
  spare.symbolList = std::move(symbolList);
  spare.usableParts = std::move(usableParts);
  spare.cellParts = std::move(cellParts);
  spare.splits = std::move(splits);
  spare.beamRecords = std::move(beamRecords);
}
