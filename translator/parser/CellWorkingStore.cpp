// Grouping, packing, beam and compaction of the items of one chart cell.
#include "translator/parser/CellWorkingStore.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/features/HitLimitException.h"
#include "grammar/FeatureSetEncoding.h"
#include "grammar/GrammarTables.h"
#include "translator/parser/ChartParseState.h"
#include "translator/parser/ParseServices.h"

namespace {

// Encoded symbols from here up are anonymous symbols, which the beam never prunes.
constexpr uint16_t kFirstAnonymousEncoded = 2 * GrammarTables::kFirstAnonymousSymbol;

bool ClosureRuns(const ParseContext& context) { return context.closureDepth >= 0; }

FeatureArena& Store(ParseContext& context) {
  ChartCell& cell = *context.cell;
  if (!cell.FeatureStore) {
    cell.FeatureStore = std::make_unique<FeatureArena>(context.grammar->Features());
  }
  return *cell.FeatureStore;
}

// Order of feature classes: flags 0x10 and 0x80 first, then no bundle before any bundle, then the
// bundle's words from its head on.
int CompareKeys(uint8_t flagsA, std::span<const uint16_t> a, uint8_t flagsB,
                std::span<const uint16_t> b) {
  const int maskedA = flagsA & (kItemPreferredFlag | kItemPriorityFlag);
  const int maskedB = flagsB & (kItemPreferredFlag | kItemPriorityFlag);
  if (maskedA != maskedB) return maskedA < maskedB ? -1 : 1;
  // Two missing bundles are equal, and a missing one sorts before the others. When all shared
  // words agree, the shorter comes first: {6, 2} before {6, 2, 1}. FindEntry relies on this order
  // for its halving search and takes 0 as the same feature class.
  if (a.empty() || b.empty()) return a.empty() == b.empty() ? 0 : (a.empty() ? -1 : 1);
  const size_t n = std::min(a.size(), b.size());
  for (size_t k = 0; k < n; ++k) {
    if (a[k] != b[k]) return a[k] < b[k] ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int CompareToEntry(const ParseContext& context, uint8_t flags, std::span<const uint16_t> bundle,
                   const ChartEntry& entry) {
  return CompareKeys(flags, bundle, entry.best.flags,
                     ItemBundle(*context.cell, entry.best.bundleOffset));
}

// The group of an encoded symbol, or the place where it belongs.
size_t FindGroup(const ParseContext& context, uint16_t symbol) {
  return context.groups.LowerBound(symbol);
}

// The lower bound can be the end of the groups or the group of a later symbol, so this test must
// come before the group is used.
bool HasGroup(const ParseContext& context, size_t g, uint16_t symbol) {
  return g < context.groups.size() && context.groups[g].symbol == symbol;
}

// The entry with this feature key, or the place where it belongs; found tells which.
size_t FindEntry(const ParseContext& context, const SymbolGroup& group, uint8_t flags,
                 std::span<const uint16_t> bundle, bool& found) {
  size_t lo = 0, hi = group.entries.size();
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    const int c = CompareToEntry(context, flags, bundle, group.entries[mid]);
    if (c == 0) {
      found = true;
      return mid;
    }
    if (c < 0) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  found = false;
  return lo;
}

size_t BeamCapacity(const ParseContext& context) {
  return std::min<size_t>(context.state->sentence.beamWidth, ParseContext::kBeamCapacity);
}

// While the beam is on, an entry that comes or gains in score is set aside; the beam brings
// the best back at the end of the joins. Only the place of its last note is kept: the beam's
// ranking is worked out once at the end instead of at every note.
void NoteForBeam(ParseContext& context, ChartEntry& entry, uint16_t symbol) {
  if (!context.topListOn || symbol >= kFirstAnonymousEncoded) return;
  // Exclusion hides the entry from compaction until PruneByBeam lifts it. A later gain overwrites
  // the note, so among equal scores the entry that reached its score first ranks higher.
  entry.entryFlags |= ChartEntry::kExcluded;
  entry.beamNote = ++context.beamNotes;
}

void SetChanged(ParseContext& context, size_t g, size_t e) {
  context.changedGroup = static_cast<uint32_t>(g);
  context.changedEntry = static_cast<uint32_t>(e);
}

void InitEntry(ParseContext& context, ChartEntry& entry, uint16_t symbol, const ChartItem& item,
               std::span<const uint16_t> bundle, bool forced) {
  entry.best = item;
  entry.best.bundleOffset = bundle.empty() ? 0 : Store(context).Store(bundle);
  entry.derivations = ChartEntry::kSingle;
  // Unary items name their part by this serial, because an entry's index moves when others are
  // inserted before it.
  entry.serial = ++context.serial;
  const uint16_t required = context.cell->RequiredCategory;
  if (required != 0) {
    if (!forced && !context.services->POSSettingAllows(required, item.grammarSymbol)) {
      // Both marks count: PruneByBeam may lift the entry's, but the item's own mark still keeps it
      // out of compaction.
      entry.entryFlags |= ChartEntry::kExcluded;
      entry.best.flags |= kItemExcludedFlag;
    } else {
      entry.best.flags |= kItemRequiredCategoryFlag;
    }
  }
  NoteForBeam(context, entry, symbol);
}

// Scores are not compared, so a derivation found again with another score is the same one.
bool SameDerivation(const ChartItem& a, const ChartItem& b) {
  return a.split == b.split && a.firstIndex == b.firstIndex && a.secondIndex == b.secondIndex &&
         a.ruleIndex == b.ruleIndex;
}

// Adds a derivation to the entry with its feature key. The entry's score is the highest of its
// derivations. A single derivation lies in entry.best; from the second on, all of them lie in a
// derivation list.
void MergeIntoEntry(ParseContext& context, size_t g, size_t e, const ChartItem& item, bool forced) {
  SymbolGroup& group = context.groups[g];
  ChartEntry& entry = group.entries[e];
  const bool required = context.cell->RequiredCategory != 0;
  // While a closure runs, meeting an excluded entry again readmits it and reports it as changed.
  // With a required category only a forced item readmits it, further down.
  if (!required && ClosureRuns(context) && (entry.entryFlags & ChartEntry::kExcluded) != 0) {
    entry.entryFlags &= ~ChartEntry::kExcluded;
    SetChanged(context, g, e);
  }
  // Score and offset are saved first, because slot may point at entry.best, which the copy of the
  // item overwrites.
  const float entryScore = entry.best.score;
  const uint16_t bundleOffset = entry.best.bundleOffset;  // the class's, for every derivation
  ChartItem* slot = nullptr;
  if (ClosureRuns(context)) {
    if (entry.Single()) {
      if (SameDerivation(entry.best, item)) slot = &entry.best;
    } else {
      for (ChartItem& alternative : context.derivationLists[entry.derivations]) {
        if (SameDerivation(alternative, item)) {
          slot = &alternative;
          break;
        }
      }
    }
  }
  if (slot == nullptr) {
    if (entry.Single()) {
      // Lists are reused from cell to cell and the pool grows only when all are taken. The first
      // derivation is copied over from entry.best, so that the list is complete.
      if (context.derivationListsUsed == context.derivationLists.size()) {
        context.derivationLists.emplace_back();
      }
      entry.derivations = context.derivationListsUsed++;
      std::vector<ChartItem>& list = context.derivationLists[entry.derivations];
      list.clear();
      list.push_back(entry.best);
    }
    slot = &context.derivationLists[entry.derivations].emplace_back();
  }
  *slot = item;
  slot->bundleOffset = bundleOffset;
  if (required) {
    if (forced) {
      slot->flags |= kItemRequiredCategoryFlag;
      entry.entryFlags &= ~ChartEntry::kExcluded;
    } else {
      // An unforced derivation starts excluded here even if its category is allowed;
      // ApplyForcedCategory clears the mark in allowed groups.
      slot->flags |= kItemExcludedFlag;
    }
  }
  // In an entry at 2.0, a derivation of 3.5 raises the score to 3.5 and is noted again. If the
  // same single derivation comes back with 1.0, the copy has put 1.0 into entry.best, and the old
  // 2.0 is restored.
  if (item.score > entryScore) {
    entry.best.score = item.score;
    NoteForBeam(context, entry, group.symbol);
    SetChanged(context, g, e);
  } else if (entry.Single()) {
    entry.best.score = entryScore;
  }
}

// The entry of an encoded symbol with a serial, or null.
ChartEntry* EntryBySerial(ParseContext& context, uint16_t symbol, uint16_t serial) {
  const size_t g = FindGroup(context, symbol);
  if (!HasGroup(context, g, symbol)) return nullptr;
  for (ChartEntry& entry : context.groups[g].entries) {
    if (entry.serial == serial) return &entry;
  }
  return nullptr;
}

// Where an entry has a list, entry.best is not visited: changes to flags must reach the list's
// copies, which compaction reads. The visitor must not add items, since that could move the ones
// being walked.
template <typename Visit>
void ForEachItem(ParseContext& context, ChartEntry& entry, Visit visit) {
  if (entry.Single()) {
    visit(entry.best);
  } else {
    for (ChartItem& item : context.derivationLists[entry.derivations]) visit(item);
  }
}

}  // namespace

// Puts an item into the group of its symbol and the entry of its feature key, making either one in
// sorted place if it is missing. Insertions also shift the positions on the closure stack. The
// limit counts every call, merged items included.
void AddItem(ParseContext& context, uint16_t encodedSymbol, const ChartItem& item,
             std::span<const uint16_t> bundle, bool forced) {
  if (++context.state->sentence.itemsAdded > context.itemLimit) throw HitLimitException();
  const size_t g = FindGroup(context, encodedSymbol);
  if (!HasGroup(context, g, encodedSymbol)) {
    context.groups.Insert(g, encodedSymbol);
    if (ClosureRuns(context)) {
      for (int d = 0; d <= context.closureDepth; ++d) {
        // A group inserted at index 2 pushes the later ones up by one, so a closure level standing
        // at group 3 must go to 4 to stay on its symbol.
        if (context.closureStack[d].group >= g) ++context.closureStack[d].group;
      }
    }
  }
  SymbolGroup& group = context.groups[g];
  bool found = false;
  const size_t e = group.entries.empty() ? 0 : FindEntry(context, group, item.flags, bundle, found);
  if (found) {
    MergeIntoEntry(context, g, e, item, forced);
    return;
  }
  // Most groups have one entry, and a new group none before it.
  if (e == group.entries.size()) {
    group.entries.emplace_back();
  } else {
    group.entries.insert(group.entries.begin() + static_cast<std::ptrdiff_t>(e), ChartEntry{});
  }
  if (ClosureRuns(context)) {
    for (int d = 0; d <= context.closureDepth; ++d) {
      ClosurePosition& position = context.closureStack[d];
      if (position.group == g && position.entry >= e) ++position.entry;
    }
    SetChanged(context, g, e);
  }
  if (group.entries.size() == 1) {
    // A new group, whose union bundle is empty: most items have no bundle.
    if (!bundle.empty()) group.unionBundle.assign(bundle.begin(), bundle.end());
  } else if (!bundle.empty()) {
    // Word 0 stays as the first bundle set it. The others gather bits up to the shorter length:
    // {9, 1, 4} joined by {9, 2} gives {9, 3, 4}.
    for (size_t w = 1; w < group.unionBundle.size() && w < bundle.size(); ++w) {
      group.unionBundle[w] = static_cast<uint16_t>(group.unionBundle[w] | bundle[w]);
    }
  }
  InitEntry(context, group.entries[e], encodedSymbol, item, bundle, forced);
}

// Lifts the exclusion from the best noted entries; the others keep it and are left out by
// CompactCell, which therefore has to run later. No entry may be added meanwhile, as the records
// hold pointers to entries.
void PruneByBeam(ParseContext& context) {
  if (context.beamNotes == 0) return;
  // The beam: the noted entries by score, best first, equal scores in the order of their last
  // notes; at most the beam width of them.
  std::vector<BeamRecord>& ranked = context.beamRecords;
  ranked.clear();
  for (SymbolGroup& group : context.groups) {
    for (ChartEntry& entry : group.entries) {
      if (entry.beamNote != 0) ranked.push_back({entry.best.score, entry.beamNote, &entry});
    }
  }
  const size_t kept = std::min(BeamCapacity(context), ranked.size());
  auto before = [](const BeamRecord& a, const BeamRecord& b) {
    return a.score > b.score || (a.score == b.score && a.note < b.note);
  };
  // Most cells note a few entries: those are sorted in place, without a heap.
  constexpr size_t kFewRecords = 16;
  if (ranked.size() <= kFewRecords) {
    for (size_t k = 1; k < ranked.size(); ++k) {
      const BeamRecord record = ranked[k];
      size_t at = k;
      for (; at > 0 && before(record, ranked[at - 1]); --at) ranked[at] = ranked[at - 1];
      ranked[at] = record;
    }
  } else {
    std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(kept),
                      ranked.end(), before);
  }
  const ChartParseState& state = *context.state;
  float threshold = -1e30f;
  float step = 0.0f;
  if (state.sentence.beamWidth != 0 && state.sentence.beamMargin > 0.0f && kept != 0) {
    // With width 4, margin 2 and best score 10 the step is 0.5, and the ranks must reach 8, 8.5, 9
    // and 9.5. Of the scores 10, 9 and 8.75 the third falls below 9 and ends the loop.
    step = state.sentence.beamMargin / static_cast<float>(state.sentence.beamWidth);
    threshold = ranked.front().score - state.sentence.beamMargin;
  }
  for (size_t k = 0; k < kept; ++k) {
    // Later scores are no higher and the threshold does not fall, so none of them could pass.
    if (ranked[k].score < threshold) break;
    ranked[k].entry->entryFlags &= ~ChartEntry::kExcluded;
    threshold += step;
  }
}

// Settles a cell with a required category. If a group's symbol is allowed, its items and the unary
// parts they rest on lose their exclusion, and the result is false. Otherwise the cell is emptied
// and filled anew from its forced readings, and the result is true.
bool ApplyForcedCategory(ParseContext& context) {
  ChartCell& cell = *context.cell;
  const uint16_t required = cell.RequiredCategory;
  if ((required & 0x8000) != 0) cell.Flags |= kCellForcedCategoryImposedFlag;
  bool found = false;
  for (SymbolGroup& group : context.groups) {
    if (!context.services->POSSettingAllows(required, static_cast<uint16_t>(group.symbol / 2))) {
      continue;
    }
    found = true;
    for (ChartEntry& allowed : group.entries) {
      if ((allowed.entryFlags & ChartEntry::kKept) != 0) continue;
      std::vector<ChartEntry*> pending{&allowed};
      while (!pending.empty()) {
        ChartEntry* entry = pending.back();
        pending.pop_back();
        std::vector<ChartItem> unaries;
        ForEachItem(context, *entry, [&](ChartItem& item) {
          item.flags &= static_cast<uint8_t>(~kItemExcludedFlag);
          if (item.split == kUnaryItemSplit) unaries.push_back(item);
        });
        for (const ChartItem& unary : unaries) {
          // Until compaction a unary item holds its part's encoded symbol and serial. The part is
          // marked kKept before it is queued, so a shared part is queued once and a unary cycle
          // ends.
          ChartEntry* part = EntryBySerial(context, unary.firstIndex, unary.secondIndex);
          if (part == nullptr || (part->entryFlags & ChartEntry::kKept) != 0) continue;
          part->entryFlags = static_cast<uint16_t>((part->entryFlags | ChartEntry::kKept) &
                                                   ~ChartEntry::kExcluded);
          pending.push_back(part);
        }
      }
    }
  }
  if (found) return false;

  cell.Flags |= kCellForcedCategoryImposedFlag;
  // With the old groups gone, serials can start again, and a closureDepth of -1 keeps AddItem
  // below from touching closure positions.
  EndCell(context);
  context.serial = 0;
  context.closureDepth = -1;
  ChartParseState& state = *context.state;
  for (const FinePOS_EX& reading : cell.ForcedReadings) {
    const uint32_t index = context.services->AddReading(reading);
    if (index > 0xFFFF) throw HitLimitException();
    ChartItem item;
    item.split = kLexicalItemSplit;
    item.firstIndex = static_cast<uint16_t>(index);
    item.grammarSymbol = context.services->CategoryOfReading(index);
    if (item.grammarSymbol >= GrammarTables::kSymbolLimit) continue;
    if (state.sentence.beamWidth != 0) {
      item.score = context.services->ScoreLexicalReading(index, context.spanLen, context.spanEnd);
    }
    std::array<uint16_t, kMaxBundleWords> bundle{};
    const size_t length = EncodeFeatureBundle(bundle, item.grammarSymbol,
                                              context.services->GrammarCodesOfReading(index),
                                              context.grammar->Features(), *context.names);
    // These readings are not forced, so InitEntry still checks each category against the required
    // one.
    AddItem(context, static_cast<uint16_t>(item.grammarSymbol * 2), item,
            std::span<const uint16_t>(bundle.data(), length), /*forced=*/false);
  }
  return true;
}

// Copies the live items group by group into one arena array, the alternatives of an entry in a
// row. A first pass counts them, which gives the array's size and each entry's first index; a
// unary item may need that index before its part is written.
void CompactCell(ParseContext& context) {
  ChartCell& cell = *context.cell;
  size_t total = 0;
  for (SymbolGroup& group : context.groups) {
    for (ChartEntry& entry : group.entries) {
      if ((entry.entryFlags & ChartEntry::kExcluded) != 0) continue;
      entry.firstOutput = static_cast<uint16_t>(total);
      ForEachItem(context, entry,
                  [&](ChartItem& item) { total += (item.flags & kItemExcludedFlag) == 0; });
    }
    if (total >= ParseContext::kMaxItemsPerCell) throw HitLimitException();
  }
  cell.FreeItems();
  context.compactedItems = nullptr;
  context.compactedGroups = 0;
  if (total == 0) return;
  auto* items = static_cast<ChartItem*>(
      context.state->sentence.chartArena.Allocate(total * sizeof(ChartItem)));
  size_t at = 0;
  uint8_t flags = 0;
  uint16_t groupsWritten = 0;
  for (SymbolGroup& group : context.groups) {
    const size_t groupFirst = at;
    const auto grammarSymbol = static_cast<uint16_t>(group.symbol / 2);
    for (ChartEntry& entry : group.entries) {
      // The exclusion tests must be those of the counting pass, or items would not land at the
      // indexes held in firstOutput.
      if ((entry.entryFlags & ChartEntry::kExcluded) != 0) continue;
      const size_t first = at;
      const bool single = entry.Single();
      const float score = entry.best.score;
      ForEachItem(context, entry, [&](const ChartItem& source) {
        if ((source.flags & kItemExcludedFlag) != 0) return;
        ChartItem* const item = new (&items[at]) ChartItem(source);
        // Alternatives all take the entry's best score, whatever score they were added with.
        if (!single) item->score = score;
        item->grammarSymbol = grammarSymbol;
        // In a run of three, the first item gets the more-alternatives flag, the second gets that
        // and the excluded flag, and the third keeps only the excluded one of the two after the
        // loop. Whoever skips excluded items thus sees one item per entry.
        item->flags = static_cast<uint8_t>(source.flags | kItemMoreAlternativesFlag |
                                           (at != first ? kItemExcludedFlag : 0));
        if (source.split == kUnaryItemSplit) {
          // The symbol and serial give way to the cell index of the part's first item, since
          // serials mean nothing once the groups are cleared.
          const ChartEntry* part = EntryBySerial(context, source.firstIndex, source.secondIndex);
          item->firstIndex = part != nullptr ? part->firstOutput : ParseContext::kNone;
          item->secondIndex = ParseContext::kNone;
        }
        flags |= item->flags;
        ++at;
      });
      if (at != first) items[at - 1].flags &= static_cast<uint8_t>(~kItemMoreAlternativesFlag);
    }
    group.outputCount = static_cast<uint16_t>(at - groupFirst);
    groupsWritten = static_cast<uint16_t>(groupsWritten + (at != groupFirst));
  }
  context.compactedGroups = groupsWritten;
  cell.Items = items;
  cell.ItemCount = static_cast<uint16_t>(total);
  cell.ItemCapacity = 0;
  context.compactedItems = items;
  context.compactedFlags = flags;
}

namespace {

// Whether the groups' output counts describe the cell's items: compaction wrote them last.
bool GroupsDescribe(const ParseContext& context, const ChartCell& cell) {
  return cell.Items != nullptr && context.compactedItems == cell.Items;
}

}  // namespace

// Excludes the unpreferred items of a symbol that has a preferred one, then the unary items
// resting on them. It needs compacted items: only there does firstIndex of a unary item hold a
// cell index, and only there do flags mark the runs.
void PreferMarkedItems(ParseContext& context) {
  ChartCell& cell = *context.cell;
  if (cell.ItemCount == 0) return;
  // Compaction saw every item's flags: with no preferred item there is nothing to do.
  if (GroupsDescribe(context, cell) && (context.compactedFlags & kItemPreferredFlag) == 0) return;
  std::span<ChartItem> items(cell.Items, cell.ItemCount);
  for (size_t p = 0; p < items.size(); ++p) {
    const ChartItem preferred = items[p];
    if ((preferred.flags & kItemPreferredFlag) == 0 || preferred.grammarSymbol >= 14999) continue;
    const bool priority = (preferred.flags & kItemPriorityFlag) != 0;
    // An item with the priority flag can be dropped only for a preferred item that has it too.
    auto allowed = [&](const ChartItem& x) {
      return (x.flags & kItemPriorityFlag) == 0 || priority;
    };
    std::vector<size_t> dropped;
    for (size_t x = 0; x < items.size(); ++x) {
      ChartItem& item = items[x];
      if (item.grammarSymbol != preferred.grammarSymbol ||
          (item.flags & (kItemPreferredFlag | kItemExcludedFlag)) != 0 || !allowed(item)) {
        continue;
      }
      item.flags |= kItemExcludedFlag;
      dropped.push_back(x);
    }
    // The unary items built on a dropped item lose the first item of their entry's run.
    while (!dropped.empty()) {
      const size_t x = dropped.back();
      dropped.pop_back();
      for (size_t u = 0; u < items.size(); ++u) {
        const ChartItem& unary = items[u];
        if (unary.split != kUnaryItemSplit || unary.firstIndex != x ||
            (unary.flags & kItemPreferredFlag) != 0 || !allowed(unary)) {
          continue;
        }
        // In a run at indexes 4 to 6, items 4 and 5 have the more-alternatives flag. From u = 6
        // the walk goes to 5, then to 4, and stops there because item 3 lacks the flag.
        size_t head = u;
        while (head > 0 && (items[head - 1].flags & kItemMoreAlternativesFlag) != 0) --head;
        // A head that is excluded already is not queued again, so the loop ends.
        if ((items[head].flags & kItemExcludedFlag) == 0) {
          items[head].flags |= kItemExcludedFlag;
          dropped.push_back(head);
        }
      }
    }
  }
}

// Writes the cell's symbols, with item counts and union bundles, to arena memory; a cell without
// items gets no list. The counts include excluded items, because CellParts finds a symbol's first
// item by adding up the counts before it.
void BuildSymbolList(ParseContext& context, ChartCell& cell) {
  cell.SymbolList = nullptr;
  if (cell.ItemCount == 0) return;
  const bool required = cell.RequiredCategory != 0;
  std::vector<SymbolListEntry>& list = context.symbolList;
  list.clear();
  // Without a required category no item carries the agreement flag, and the items run group by
  // group in the groups' order (symbols ascending and unique): each group that wrote items is
  // one entry of the list, without a look at its items.
  if (!required && GroupsDescribe(context, cell)) {
    // Compaction counted the groups with items: the list is written in place.
    const size_t symbols = context.compactedGroups;
    if (symbols > ParseContext::kMaxSymbolsPerCell) throw HitLimitException();
    auto* stored = static_cast<SymbolListEntry*>(
        context.state->sentence.chartArena.Allocate((symbols + 1) * sizeof(SymbolListEntry)));
    SymbolListEntry* next = stored;
    for (SymbolGroup& group : context.groups) {
      if (group.outputCount == 0) continue;
      const uint16_t bundle =
          group.unionBundle.empty() ? 0 : Store(context).Store(group.unionBundle);
      new (next++)
          SymbolListEntry{group.symbol, group.outputCount, bundle, SymbolListEntry::kUsable};
    }
    new (next) SymbolListEntry{GrammarTables::kEndOfSymbolList, 0, 0, 0};
    cell.SymbolList = stored;
    return;
  }
  bool agrees = false;
  size_t nextGroup = 0;
  for (size_t k = 0; k < cell.ItemCount; ++k) {
    ChartItem& item = cell.Items[k];
    const uint16_t symbol = item.EncodedSymbol();
    if (list.empty() || list.back().symbol != symbol) {
      // A symbol's run is closed when the next one begins: with a required category it stays
      // usable only if one of its items had the agreement flag. The last run has no successor and
      // is closed after the loop.
      if (!list.empty() && required && !agrees) list.back().flags = 0;
      if (list.size() == ParseContext::kMaxSymbolsPerCell) throw HitLimitException();
      SymbolListEntry entry;
      entry.symbol = symbol;
      entry.flags = SymbolListEntry::kUsable;
      // The items follow the groups' order: the next symbol is mostly the next group's. Groups
      // are sorted and unique, so a group holding the symbol is its group.
      size_t g = nextGroup;
      if (!HasGroup(context, g, symbol)) g = FindGroup(context, symbol);
      nextGroup = g + 1;
      if (HasGroup(context, g, symbol) && !context.groups[g].unionBundle.empty()) {
        entry.bundle = Store(context).Store(context.groups[g].unionBundle);
      }
      list.push_back(entry);
      agrees = false;
    }
    ++list.back().count;
    agrees = agrees || (item.flags & kItemRequiredCategoryFlag) != 0;
    item.flags &= static_cast<uint8_t>(~kItemRequiredCategoryFlag);
  }
  if (required && !agrees) list.back().flags = 0;
  list.push_back({GrammarTables::kEndOfSymbolList, 0, 0, 0});
  auto* stored = static_cast<SymbolListEntry*>(
      context.state->sentence.chartArena.Allocate(list.size() * sizeof(SymbolListEntry)));
  for (size_t k = 0; k < list.size(); ++k) new (&stored[k]) SymbolListEntry(list[k]);
  cell.SymbolList = stored;
}

// Clears what belongs to one cell but keeps the derivation lists' memory for the next. Dropping
// compactedItems stops GroupsDescribe from vouching for groups that are gone. serial and
// closureDepth are left as they are, so ApplyForcedCategory resets them itself.
void EndCell(ParseContext& context) {
  context.compactedItems = nullptr;
  context.derivationListsUsed = 0;
  context.groups.clear();
  context.beamNotes = 0;
}
