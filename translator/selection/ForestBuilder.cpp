// The packed parse forest, the beam over it and the fragment chain.
#include "translator/selection/ForestBuilder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "core/features/HitLimitException.h"
#include "core/symbols/GrammarSymbolNames.h"
#include "dictionary/model/EntryRep_EX.h"
#include "grammar/FragmentTable.h"
#include "grammar/GrammarTables.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/scoring/ItemScore.h"
#include "translator/scoring/ScoreFeatures.h"
#include "translator/scoring/ScoringTables.h"
#include "translator/selection/EntryCandidate.h"
#include "translator/selection/HyphenatedWordCuts.h"
#include "translator/selection/NounGroupCuts.h"
#include "translator/sentence/SentenceState.h"

namespace {

// Chart item marks of selection.
constexpr uint8_t kItemVisitedMark = 0x40;
constexpr uint8_t kItemForestDoneMark = 0x20;
constexpr uint32_t kAuxiliaryFrom = 14999;
constexpr float kNoThreshold = -1e30f;
// The place in a noun reading's first grammar code that says where the reading comes from, and
// the mark of a word kept as a name, untranslated.
constexpr size_t kNounOriginPosition = 11;
constexpr char kNameNounOrigin = 'U';
// A verb reading's first grammar code starts with S for the third person of the present
// ("means", "applies").
constexpr char kThirdPersonFormLetter = 'S';

// What a cut between two pieces costs, and what it costs more inside a noun group.
constexpr uint16_t kPieceCutCost = 10;
constexpr uint16_t kNounGroupCutCost = 50;
constexpr uint16_t kHyphenatedWordCutCost = 50;
// What a piece's parse score (a log-probability, about -0.05 for a short piece to -2 for a long
// one) weighs against the costs of symbols and cuts: enough to settle a tie or a near tie of two
// rows of pieces, not enough to outweigh a piece or a cut more on its own.
constexpr float kPieceScoreWeight = 16.0f;
// The segmentation weighs rows of pieces in quarters of a cost.
constexpr uint16_t kWeightsPerCost = 4;
// A piece's score counts at most this much (2,000 quarters, a score of about -31).
constexpr float kMostScoreWeight = 2000.0f;

// The weight of a piece's parse score, in quarters of a cost: 0 for a score of 0 or above.
uint16_t ScoreWeight(float score) {
  const float weight = -score * kPieceScoreWeight * kWeightsPerCost;
  return static_cast<uint16_t>(std::clamp(weight, 0.0f, kMostScoreWeight) + 0.5f);
}

// The cost of a piece of the symbol in the fragment table (0 when it has no row).
uint16_t PieceCost(std::string_view symbol) {
  for (const FragmentRow& row : FragmentTable()) {
    if (row.symbol == symbol) return row.cost;
  }
  return 0;
}

// A noun phrase piece whose last word can be the verb of the words after it ("\"Source\" means
// the form ...") costs one more than a verb phrase piece, so that the row of pieces reads it as
// the subject and that word as its verb.
uint16_t NounPhraseBeforeVerbCost() {
  static const uint16_t cost = static_cast<uint16_t>(PieceCost("VP") + 1);
  return cost;
}

// The cheapest fragment row an item matches, by its variant flag and symbol; kNoFragmentRow for
// none. Made once from the table: the cost of every cell of an unparsed sentence reads it for
// each of its items.
constexpr uint8_t kNoFragmentRow = 0xFF;
using FragmentCostTable = std::array<std::array<uint8_t, 0x10000>, 2>;

const FragmentCostTable& CheapestFragmentRows() {
  static const std::unique_ptr<const FragmentCostTable> table = [] {
    auto made = std::make_unique<FragmentCostTable>();
    for (auto& byVariant : *made) byVariant.fill(kNoFragmentRow);
    const std::span<const FragmentRow> rows = FragmentTable();
    const std::span<const uint32_t> codes = FragmentTableCodes();
    for (size_t r = 0; r < rows.size(); ++r) {
      if (codes[r] > 0xFFFF) continue;  // no item has such a symbol
      const auto cost = static_cast<uint8_t>(std::min<uint16_t>(rows[r].cost, kNoFragmentRow - 1));
      for (const int variant : {0, 1}) {
        if (rows[r].needsVariantFlag && variant == 0) continue;
        uint8_t& cheapest = (*made)[variant][codes[r]];
        cheapest = std::min(cheapest, cost);
      }
    }
    return made;
  }();
  return *table;
}

uint8_t CheapestFragmentRow(const FragmentCostTable& rows, const ChartItem& item) {
  return rows[(item.flags & kItemVariantFlag) != 0 ? 1 : 0][item.grammarSymbol];
}

uint8_t CheapestFragmentRow(const ChartItem& item) {
  return CheapestFragmentRow(CheapestFragmentRows(), item);
}

template <class Handle>
bool SameHandle(const Handle& a, const Handle& b) {
  return a.GetRep() == b.GetRep() && a.GetIndex() == b.GetIndex();
}

bool SameSlot(const ArgumentSlotInfo& a, const ArgumentSlotInfo& b) {
  if ((a.flags & ArgumentSlotInfo::kValueFlags) != (b.flags & ArgumentSlotInfo::kValueFlags)) {
    return false;
  }
  // The codes up to the first 0, both at once: equal lists end at the same place.
  for (size_t i = 0; i < ArgumentSlotInfo::kMaxCodes; ++i) {
    if (a.codes[i] != b.codes[i]) return false;
    if (a.codes[i] == 0) break;
  }
  return std::memcmp(a.words, b.words, sizeof a.words) == 0;
}

bool SameAnalysis(const ScoredItem& a, const ScoredItem& b) {
  if (static_cast<bool>(a.readings) != static_cast<bool>(b.readings)) return false;
  if (a.readings && (!SameHandle(a.readings->reading, b.readings->reading) ||
                     !SameHandle(a.readings->translation, b.readings->translation))) {
    return false;
  }
  if (a.flags != b.flags || a.conjunctCount != b.conjunctCount || a.balance != b.balance ||
      a.length != b.length) {
    return false;
  }
  for (size_t s = 0; s < a.slots.size(); ++s) {
    if (!SameSlot(a.slots[s], b.slots[s])) return false;
  }
  return true;
}

bool IsSentenceCandidate(const ChartItem& item, uint32_t sentenceSymbol) {
  return (item.flags & (kItemExcludedFlag | kItemVariantFlag | kItemVisitedMark)) == 0 &&
         item.grammarSymbol == sentenceSymbol;
}

ItemNodeList* FindList(const ChartCell& cell, uint16_t itemIndex) {
  for (ItemNodeList* list = cell.ItemNodeLists; list != nullptr; list = list->next) {
    if (list->itemIndex == itemIndex) return list;
  }
  return nullptr;
}

// Whether the rule is one that can close a comma list, IsOpenCommaList's first test: made here,
// the call is left out for nearly every derivation.
bool ClosesCommaLists(const ScoringContext& context, uint16_t rule) {
  const auto& flags = context.grammar->Contents().commaListRuleFlags;
  return rule < flags.size() && flags[rule] != 0;
}

ForestNode* LastOf(ForestNode* node) {
  while (node != nullptr && node->next != nullptr) node = node->next;
  return node;
}

}  // namespace

ForestBuilder::ForestBuilder(SentenceState& state) : state_(&state) {
  if (!state.forest) state.forest = std::make_unique<ForestStore>();
  store_ = state.forest.get();
}

bool ForestBuilder::SingleBest() const { return (state_->flags & kSingleBestParseFlag) != 0; }

ChartCell& ForestBuilder::Cell(uint32_t b, uint32_t a) {
  return state_->cells.at(ChartCellIndex(b, a));
}

ItemNodeList& ForestBuilder::NewList(ChartCell& cell, uint16_t itemIndex) {
  ItemNodeList& list = store_->lists.emplace_back();
  list.itemIndex = itemIndex;
  list.next = cell.ItemNodeLists;
  cell.ItemNodeLists = &list;
  return list;
}

ForestDerivation& ForestBuilder::TakeDerivation() {
  if (store_->freeDerivations != nullptr) {
    ForestDerivation& d = *store_->freeDerivations;
    store_->freeDerivations = d.next;
    d = ForestDerivation{};
    return d;
  }
  return store_->derivations.emplace_back();
}

void ForestBuilder::SelectBestParses(ScoringContext& context) {
  const uint16_t n = state_->wordCount;
  state_->bestParses = nullptr;
  state_->treeCount = 0.0f;
  if (n == 0) return;
  static const uint32_t sentence = ScoringSymbol("S");
  ChartCell& whole = Cell(n - 1u, n - 1u);
  for (uint16_t i = 0; i < whole.ItemCount; ++i) {
    if (!IsSentenceCandidate(whole.Items[i], sentence)) continue;
    BuildItemForest(n - 1, n - 1, i, context);
    whole.Items[i].flags &= static_cast<uint8_t>(~kItemVisitedMark);
  }
  ItemNodeList* first = nullptr;
  for (uint16_t i = 0; i < whole.ItemCount; ++i) {
    if (!IsSentenceCandidate(whole.Items[i], sentence)) continue;
    ItemNodeList* list = FindList(whole, i);
    if (list == nullptr || list->head == nullptr) continue;
    if (first == nullptr) {
      first = list;
      state_->bestParses = list->head;
    } else {
      LastOf(state_->bestParses)->next = list->head;
      DetachItemNodes(whole, i);
    }
  }
  if (state_->bestParses == nullptr && state_->fallbackAllowed != 0) {
    FragmentParse(context);
    state_->fragmentUsed = 1;
  } else {
    state_->fragmentUsed = 0;
  }
  if (SingleBest() && state_->bestParses != nullptr) {
    ForestNode* best = nullptr;
    ForestNode* beforeBest = nullptr;
    ForestNode* previous = nullptr;
    for (ForestNode* node = state_->bestParses; node != nullptr; node = node->next) {
      if (node->derivations != nullptr &&
          (best == nullptr || node->derivations->score > best->derivations->score)) {
        best = node;
        beforeBest = previous;
      }
      previous = node;
    }
    if (best != nullptr && beforeBest != nullptr) {
      beforeBest->next = best->next;
      best->next = state_->bestParses;
      state_->bestParses = best;
    }
  }
  float trees = 0.0f;
  for (ForestNode* node = state_->bestParses; node != nullptr; node = node->next) {
    trees = trees + node->treeCount;
  }
  state_->treeCount = trees;
}

inline ForestNode* ForestBuilder::ItemForest(uint16_t b, uint16_t a, uint16_t i,
                                             ScoringContext& context) {
  const ChartCell& cell = Cell(b, a);
  if (i < cell.ItemCount && (cell.Items[i].flags & kItemForestDoneMark) != 0) {
    const ItemNodeList* done = FindList(cell, i);
    return done != nullptr ? done->head : nullptr;
  }
  return BuildItemForest(b, a, i, context);
}

ForestNode* ForestBuilder::BuildItemForest(uint16_t b, uint16_t a, uint16_t i,
                                           ScoringContext& context) {
  ChartCell& cell = Cell(b, a);
  if (i >= cell.ItemCount) return nullptr;
  ChartItem& c = cell.Items[i];
  if ((c.flags & kItemForestDoneMark) != 0) {
    const ItemNodeList* done = FindList(cell, i);
    return done != nullptr ? done->head : nullptr;
  }
  // Visited but not done: the item is its own part (a unary cycle), which adds nothing.
  if ((c.flags & kItemVisitedMark) != 0 && FindList(cell, i) != nullptr) return nullptr;
  c.flags |= kItemVisitedMark;
  ItemNodeList& list = NewList(cell, i);
  ScoredItem scratch;

  for (uint16_t k = i; k < cell.ItemCount; ++k) {
    ChartItem& d = cell.Items[k];
    const auto rule = static_cast<uint16_t>(d.ruleIndex & ~kOpenCommaListRuleBit);
    if (d.split <= 253) {
      const uint16_t split = d.split;
      if (split < b) {
        if (ClosesCommaLists(context, rule) && IsOpenCommaList(context, d, b, a)) {
          d.ruleIndex |= kOpenCommaListRuleBit;
        }
        ForestNode* left = ItemForest(static_cast<uint16_t>(b - split - 1),
                                      static_cast<uint16_t>(a - split - 1), d.firstIndex, context);
        ForestNode* right = ItemForest(split, a, d.secondIndex, context);
        for (ForestNode* l = left; l != nullptr; l = l->next) {
          for (ForestNode* r = right; r != nullptr; r = r->next) {
            const float score = ScoreItemWithChildren(context, scratch, d, l, r, b, a, cell.Flags);
            AddDerivationInLine(*FindOrAddNode(list.head, scratch), score, l, r, rule);
          }
        }
      }
    } else if (d.split == kUnaryItemSplit) {
      ForestNode* child = ItemForest(b, a, d.firstIndex, context);
      for (ForestNode* part = child; part != nullptr; part = part->next) {
        const float score =
            ScoreItemWithChildren(context, scratch, d, part, nullptr, b, a, cell.Flags);
        AddDerivationInLine(*FindOrAddNode(list.head, scratch), score, part, nullptr, rule);
      }
    } else if (d.split == kLexicalItemSplit) {
      AddLeaves(d, b, a, cell.Flags, list, context);
    }
    if ((d.flags & kItemMoreAlternativesFlag) == 0) break;
  }
  PruneItemNodes(list.head, b);
  c.flags |= kItemForestDoneMark;
  return list.head;
}

void ForestBuilder::AddLeaves(const ChartItem& d, uint16_t b, uint16_t a, uint16_t cellFlags,
                              ItemNodeList& list, ScoringContext& context) {
  if (d.firstIndex >= state_->readings.size()) return;
  const FinePOS_EX reading = state_->EntryOfWord(d.firstIndex);
  // TranslationsOf, into a list that keeps its memory.
  std::vector<Paraphrase_EX>& translations = readingTranslations_;
  translations.clear();
  for (ForwardIterator<Paraphrase_EX> it = reading.GetRep()->GetParaphrases(reading.GetIndex());
       !it.AtEnd(); it.Advance()) {
    translations.push_back(it.Current());
  }
  std::vector<Paraphrase_EX>& taken = takenTranslations_;
  taken.clear();
  if ((state_->flags & kAlternatePathFlag) != 0) {
    if (!translations.empty()) taken.push_back(translations.front());
  } else {
    for (const Paraphrase_EX& p : translations) {
      if (!CheckEntryCandidate(reading, p, state_->features)) taken.push_back(p);
    }
    if (taken.empty()) {
      for (const Paraphrase_EX& p : translations) {
        if (!IsContextExcluded(state_->features, reading, p)) taken.push_back(p);
      }
    }
  }
  if (taken.empty()) return;
  const auto rule = static_cast<uint16_t>(d.ruleIndex & ~kOpenCommaListRuleBit);
  // The reading's own features, as the parser scored it, shared by its translations.
  const ReadingScoreParts* known = context.KnownReadingParts(d.firstIndex, b, a);
  const ReadingScoreParts parts =
      known != nullptr ? *known : ReadingScorePartsOf(context, reading, b, a);
  ScoredItem scratch;
  for (const Paraphrase_EX& p : taken) {
    InitScoredItem(scratch, d, b, a, cellFlags);
    scratch.flags |= kScoredLexicalFlag;
    scratch.readings.emplace(HandlePair{reading, p});
    scratch.length = static_cast<uint8_t>(b + 1);
    const float score = ScoreLeaf(context, scratch, rule, parts);
    // scratch is made again for the next translation: a new node takes its readings.
    AddDerivation(*FindOrAddNode(list.head, std::move(scratch)), score, nullptr, nullptr, 0);
  }
}

ForestNode* ForestBuilder::FindOrAddNode(ForestNode*& list, const ScoredItem& item) {
  for (ForestNode* node = list; node != nullptr; node = node->next) {
    if (SameAnalysis(node->item, item)) return node;
  }
  ForestNode& node = store_->nodes.emplace_back();
  node.item = item;
  node.serial = static_cast<uint32_t>(state_->forestNodeCount++);
  node.next = list;
  list = &node;
  return &node;
}

ForestNode* ForestBuilder::FindOrAddNode(ForestNode*& list, ScoredItem&& item) {
  for (ForestNode* node = list; node != nullptr; node = node->next) {
    if (SameAnalysis(node->item, item)) return node;
  }
  ForestNode& node = store_->nodes.emplace_back();
  node.item = std::move(item);
  node.serial = static_cast<uint32_t>(state_->forestNodeCount++);
  node.next = list;
  list = &node;
  return &node;
}

void ForestBuilder::AddDerivation(ForestNode& node, float score, ForestNode* left,
                                  ForestNode* right, uint16_t rule) {
  AddDerivationInLine(node, score, left, right, rule);
}

inline void ForestBuilder::AddDerivationInLine(ForestNode& node, float score, ForestNode* left,
                                               ForestNode* right, uint16_t rule) {
  if (SingleBest()) {
    float total = score;
    if (left != nullptr) {
      if (left->derivations != nullptr) total = total + left->derivations->score;
      if (right != nullptr && right->derivations != nullptr) {
        total = total + right->derivations->score;
      }
    }
    if (node.derivations == nullptr) {
      ForestDerivation& d = TakeDerivation();
      d = {nullptr, left, right, rule, total, 0};
      node.derivations = &d;
    } else if (total >= node.derivations->score) {
      ForestDerivation& d = *node.derivations;
      d.left = left;
      d.right = right;
      d.rule = rule;
      d.score = total;
    }
  } else {
    ForestDerivation& d = TakeDerivation();
    d = {node.derivations,
         left,
         right,
         rule,
         score,
         static_cast<uint32_t>(state_->forestNodeCount++)};
    node.derivations = &d;
  }
  if (left == nullptr) {
    node.treeCount = node.treeCount + 1.0f;
  } else if (right == nullptr) {
    node.treeCount = node.treeCount + left->treeCount;
  } else {
    node.treeCount = node.treeCount + left->treeCount * right->treeCount;
  }
}

void ForestBuilder::PruneItemNodes(ForestNode*& list, uint16_t b) {
  if (!SingleBest()) return;
  // One node with one derivation, nearly every list: that derivation is the best, and a margin
  // of no less than 0 keeps the best.
  if (list != nullptr && list->next == nullptr && list->derivations != nullptr &&
      list->derivations->next == nullptr && list->derivations->score > kNoThreshold &&
      !(state_->pruneMargin < 0.0f)) {
    return;
  }
  float best = -1e30f;
  for (ForestNode* node = list; node != nullptr; node = node->next) {
    for (ForestDerivation* d = node->derivations; d != nullptr; d = d->next) {
      if (d->score > best) best = d->score;
    }
  }
  const int outside = state_->wordCount - b;
  const float beam = state_->pruneMargin;
  float threshold = kNoThreshold;
  if (outside >= 25) {
    threshold = best - beam;
  } else if (outside > 1) {
    threshold = best - SquareRootOf(static_cast<size_t>(outside)) * beam * 0.2f;
  }
  ForestNode** link = &list;
  while (*link != nullptr) {
    ForestNode* node = *link;
    if ((node->item.flags & kScoredLexicalFlag) == 0) {
      ForestDerivation** dl = &node->derivations;
      while (*dl != nullptr) {
        ForestDerivation* d = *dl;
        if (d->score < threshold) {
          *dl = d->next;
          d->next = store_->freeDerivations;
          store_->freeDerivations = d;
        } else {
          dl = &d->next;
        }
      }
    }
    if (node->derivations == nullptr) {
      node->item.readings.reset();
      *link = node->next;
    } else {
      link = &node->next;
    }
  }
}

std::pair<uint16_t, float> ForestBuilder::FragmentCostAndScore(const ChartCell& cell) const {
  const FragmentCostTable& rows = CheapestFragmentRows();
  uint16_t c = 21;
  float pieceScore = 0.0f;
  float wordScore = 0.0f;
  bool anyPiece = false;
  bool anyWord = false;
  for (uint16_t i = 0; i < cell.ItemCount; ++i) {
    const ChartItem& item = cell.Items[i];
    const uint8_t cost = CheapestFragmentRow(rows, item);
    if (cost < c) c = cost;
    if (c > 11 && item.grammarSymbol < kAuxiliaryFrom) c = 11;
    if ((item.flags & kItemExcludedFlag) != 0) continue;
    if (cost != kNoFragmentRow) {
      pieceScore = anyPiece ? std::max(pieceScore, item.score) : item.score;
      anyPiece = true;
    } else if (item.grammarSymbol < kAuxiliaryFrom) {
      wordScore = anyWord ? std::max(wordScore, item.score) : item.score;
      anyWord = true;
    }
  }
  return {c, anyPiece ? pieceScore : wordScore};
}

bool ForestBuilder::IsFragmentSymbol(const ChartItem& item) const {
  return CheapestFragmentRow(item) != kNoFragmentRow;
}

std::pair<uint16_t, uint16_t> ForestBuilder::BestSegmentation(uint16_t start, uint16_t end) {
  ChartCell& cell = Cell(end - start - 1u, end - 1u);
  if (cell.SegmentCost != 0) return {cell.SegmentCost, cell.SegmentFirstLength};
  // Every span inside start..end is settled, shortest first, before the spans that split into
  // it. The cost of each span, kept in a table of its own, is read in the inner loop, which runs
  // for every split of every span: reading it from the chart cells, one recursive call per
  // split, made a sentence of n words cost n^3 scattered reads of the chart. A span's cost
  // depends on its own cell and its parts alone, so the order changes no result; each span's
  // cell gets its cost and first-piece length as before.
  //
  // A row of pieces is chosen by its weight: the cost of its symbols and cuts, and its pieces'
  // parse scores (log-probabilities) times kPieceScoreWeight. The symbol costs decide between
  // rows that differ by a piece or a cut; where they tie or nearly tie, the row whose pieces the
  // parser scored better wins: a long piece read badly ("the standard compress | format was not
  // designed", "compress" a verb) gives way to pieces read well. Weights are counted in quarters
  // of a cost so that they stay in 16 bits: a span weighs at most 80 a word plus a capped score,
  // and a cut at most 440.
  //
  // The weights are kept twice, by first word and by end, so that the weights of the two parts
  // of every split of a span lie side by side in the order of the split words: the search for
  // the lightest split is then one pass over two rows, which the compiler does several splits
  // at a time.
  const size_t n = static_cast<size_t>(end - start);
  std::vector<uint16_t> byFirst((n + 1) * (n + 1), 0);  // [from][to]
  std::vector<uint16_t> byEnd((n + 1) * (n + 1), 0);    // [to][from]
  // What a cut before each word costs: 10, and 50 more inside a noun group, which a cut leaves
  // in English order and without agreement: two or three more pieces cut elsewhere are better;
  // 50 more inside a hyphenated word.
  std::vector<uint16_t> cutWeights(n + 1, kPieceCutCost * kWeightsPerCost);
  for (size_t m = 1; m < n; ++m) {
    const auto word = static_cast<uint32_t>(start + m);
    if (CutsNounGroup(Cell(0, word - 1u), Cell(1, word))) {
      cutWeights[m] += kNounGroupCutCost * kWeightsPerCost;
    }
    if (CutsHyphenatedWord(state_->words, word)) {
      cutWeights[m] += kHyphenatedWordCutCost * kWeightsPerCost;
    }
  }
  // Whether the word before each word reads only as a preposition.
  static const uint32_t nounPhraseSymbol = ScoringSymbol("NP");
  static const uint32_t prepositionSymbol = ScoringSymbol("PREP");
  std::vector<bool> onlyPreposition(n + 1, false);
  for (size_t m = 0; m < n; ++m) {
    if (start + m == 0) continue;
    const ChartCell& word = Cell(0, static_cast<uint32_t>(start + m - 1));
    bool any = false;
    bool other = false;
    for (uint16_t i = 0; i < word.ItemCount; ++i) {
      const ChartItem& item = word.Items[i];
      if ((item.flags & kItemExcludedFlag) != 0 || !item.IsLexical()) continue;
      (item.grammarSymbol == prepositionSymbol ? any : other) = true;
    }
    onlyPreposition[m] = any && !other;
  }
  if (segmentWeights_.size() < state_->cells.size()) segmentWeights_.resize(state_->cells.size());
  const auto settle = [&](size_t from, size_t to, uint16_t weight) {
    byFirst[from * (n + 1) + to] = weight;
    byEnd[to * (n + 1) + from] = weight;
  };
  const auto weightOf = [&](uint32_t cellIndex) {
    const uint16_t weight = segmentWeights_[cellIndex];
    // A span settled without a weight (its cost set by hand) weighs its cost.
    if (weight != 0) return weight;
    return static_cast<uint16_t>(state_->cells[cellIndex].SegmentCost * kWeightsPerCost);
  };
  for (size_t length = 1; length <= n; ++length) {
    for (size_t from = 0; from + length <= n; ++from) {
      const size_t to = from + length;
      const uint32_t cellIndex =
          ChartCellIndex(static_cast<uint32_t>(length - 1), static_cast<uint32_t>(start + to - 1));
      ChartCell& span = state_->cells.at(cellIndex);
      if (span.SegmentCost != 0) {
        settle(from, to, weightOf(cellIndex));
        continue;
      }
      const auto words = static_cast<uint16_t>(length);
      auto [c, score] = FragmentCostAndScore(span);
      const auto lastWord = static_cast<uint16_t>(start + to - 1);
      static const uint16_t nounPhraseCost = PieceCost("NP");
      if (c == nounPhraseCost && words >= 2 && lastWord + 1u < state_->wordCount &&
          EndsInPresentVerb(span, Cell(0, lastWord)) && StartsVerbComplement(lastWord + 1u)) {
        c = NounPhraseBeforeVerbCost();
      }
      // A preposition cut off before a clause leaves its object inside the clause, read as its
      // subject, and the clause's verb a word of the object ("on | the actual cover, and
      // continue ..." with "cover" a verb): such a clause counts as no piece.
      static const uint16_t clauseCost = PieceCost("S0");
      if (c <= clauseCost && start + from > 0 && onlyPreposition[from] &&
          !CellHas(span, nounPhraseSymbol, true)) {
        c = 11;
      }
      if (c >= 21) {
        c = static_cast<uint16_t>(words * 20);
      } else if (c >= 11) {
        c = static_cast<uint16_t>(words * 10);
      }
      auto weight = static_cast<uint16_t>(c * kWeightsPerCost + ScoreWeight(score));
      uint16_t first = words;
      if (c > 10 && length >= 2) {
        // The lightest split weighs its two parts and its cut; of equal ones the longest first
        // piece wins, and the span's own weight wins a tie with a split.
        const uint16_t* firstParts = &byFirst[from * (n + 1)];  // the words from..m - 1
        const uint16_t* lastParts = &byEnd[to * (n + 1)];       // the words m..to - 1
        const uint16_t* cuts = cutWeights.data();
        const auto split = [&](size_t m) {
          return static_cast<uint16_t>(firstParts[m] + lastParts[m] + cuts[m]);
        };
        uint16_t lightest = UINT16_MAX;
        for (size_t m = from + 1; m < to; ++m) lightest = std::min(lightest, split(m));
        if (lightest < weight) {
          size_t m = to - 1;
          while (split(m) != lightest) --m;
          const ChartCell& head = Cell(static_cast<uint32_t>(m - from - 1),
                                       static_cast<uint32_t>(start + m - 1));
          const ChartCell& tail = Cell(static_cast<uint32_t>(to - m - 1),
                                       static_cast<uint32_t>(start + to - 1));
          c = static_cast<uint16_t>(head.SegmentCost + tail.SegmentCost +
                                    cuts[m] / kWeightsPerCost);
          weight = lightest;
          first = static_cast<uint16_t>(m - from);
        }
      }
      span.SegmentCost = c;
      span.SegmentFirstLength = first;
      segmentWeights_[cellIndex] = weight;
      settle(from, to, weight);
    }
  }
  ChartCell& stored = Cell(end - start - 1u, end - 1u);
  return {stored.SegmentCost, stored.SegmentFirstLength};
}

void ForestBuilder::CollectSegments(uint16_t start, uint16_t end) {
  auto firstLength = [&](uint16_t from) {
    const uint16_t length = Cell(end - from - 1u, end - 1u).SegmentFirstLength;
    // A span never segmented is one piece.
    return length == 0 ? static_cast<uint16_t>(end - from) : length;
  };
  while (firstLength(start) != end - start) {
    const uint16_t length = firstLength(start);
    CollectSegments(start, static_cast<uint16_t>(start + length));
    start = static_cast<uint16_t>(start + length);
  }
  if (segments_.size() == kMaxSegments) throw HitLimitException();
  segments_.push_back(firstLength(start));
}

void ForestBuilder::FragmentParse(ScoringContext& context) {
  const uint16_t n = state_->wordCount;
  bool forced = false;
  for (uint16_t b = 1; b < n && !forced; ++b) forced = Cell(b, n - 1u).RequiredCategory != 0;
  if (n > 1 && !forced) {
    Cell(0, n - 1u).SegmentFirstLength = 1;
    BestSegmentation(0, static_cast<uint16_t>(n - 1));
    Cell(n - 1u, n - 1u).SegmentFirstLength = static_cast<uint16_t>(n - 1);
  } else {
    BestSegmentation(0, n);
  }
  segments_.clear();
  CollectSegments(0, n);
  state_->bestParses =
      BuildFragmentChain(static_cast<uint16_t>(n - 1), static_cast<uint16_t>(n - 1), 0, context);
}

bool ForestBuilder::CellHas(const ChartCell& cell, uint32_t symbol, bool piece) const {
  for (uint16_t i = 0; i < cell.ItemCount; ++i) {
    const ChartItem& item = cell.Items[i];
    if ((item.flags & kItemExcludedFlag) == 0 && item.grammarSymbol == symbol &&
        (!piece || IsFragmentSymbol(item))) {
      return true;
    }
  }
  return false;
}

bool ForestBuilder::EndsInPresentVerb(const ChartCell& span, const ChartCell& word) const {
  static const uint32_t nounPhrase = ScoringSymbol("NP");
  if (!CellHas(span, nounPhrase, true)) return false;
  for (uint16_t i = 0; i < word.ItemCount; ++i) {
    const ChartItem& item = word.Items[i];
    if ((item.flags & kItemExcludedFlag) != 0 || !item.IsLexical() ||
        item.firstIndex >= state_->readings.size()) {
      continue;
    }
    const char* name = GrammarSymbolName(static_cast<int>(item.grammarSymbol));
    if (name == nullptr || name[0] != 'V') continue;
    const FinePOSCodes codes = GrammarCodesOf(state_->EntryOfWord(item.firstIndex));
    const std::string_view first = codes.Get(0);
    if (!first.empty() && first[0] == kThirdPersonFormLetter) return true;
  }
  return false;
}

bool ForestBuilder::StartsVerbComplement(uint32_t wordIndex) {
  // A relative pronoun after the noun opens its relative clause ("bug reports which are ...").
  const std::string& text = state_->words.at(wordIndex).text;
  for (const char* relative : {"which", "Which", "who", "Who", "whom", "whose"}) {
    if (text == relative) return false;
  }
  static const uint32_t starts[] = {ScoringSymbol("ART"),  ScoringSymbol("DET"),
                                    ScoringSymbol("PRN"),  ScoringSymbol("PREP"),
                                    ScoringSymbol("TO"),   ScoringSymbol("CONJthat"),
                                    ScoringSymbol("OPENQ"), ScoringSymbol("ADJ"),
                                    ScoringSymbol("ADV")};
  const ChartCell& word = Cell(0, wordIndex);
  for (const uint32_t symbol : starts) {
    if (CellHas(word, symbol, false)) return true;
  }
  return false;
}

bool ForestBuilder::HasPiece(const ChartCell& cell) const {
  for (uint16_t i = 0; i < cell.ItemCount; ++i) {
    const ChartItem& item = cell.Items[i];
    if ((item.flags & kItemExcludedFlag) == 0 && IsFragmentSymbol(item)) return true;
  }
  return false;
}

bool ForestBuilder::HasDictionaryNoun(const ChartCell& cell) const {
  static const uint32_t noun = ScoringSymbol("N");
  for (uint16_t i = 0; i < cell.ItemCount; ++i) {
    const ChartItem& item = cell.Items[i];
    if ((item.flags & kItemExcludedFlag) != 0 || !item.IsLexical() || item.grammarSymbol != noun ||
        item.firstIndex >= state_->readings.size()) {
      continue;
    }
    const FinePOSCodes codes = GrammarCodesOf(state_->EntryOfWord(item.firstIndex));
    const std::string_view first = codes.Get(0);
    if (first.size() <= kNounOriginPosition || first[kNounOriginPosition] != kNameNounOrigin) {
      return true;
    }
  }
  return false;
}

bool ForestBuilder::NeighboursAskForNounPhrase(uint16_t first, uint16_t last) {
  static const uint32_t openQuote = ScoringSymbol("OPENQ");
  static const uint32_t closeQuote = ScoringSymbol("CLOSEQ");
  static const uint32_t verbPhrase = ScoringSymbol("VP");
  static const uint32_t clause = ScoringSymbol("S0");
  static const uint32_t nounPhrase = ScoringSymbol("NP");
  // The pieces before and after this one, from the segment lengths.
  uint16_t start = 0;
  uint16_t before = 0;
  uint16_t afterLength = 0;
  for (size_t k = 0; k < segments_.size(); ++k) {
    if (start == first) {
      afterLength = k + 1 < segments_.size() ? segments_[k + 1] : 0;
      break;
    }
    before = segments_[k];
    start = static_cast<uint16_t>(start + segments_[k]);
  }
  const uint16_t n = state_->wordCount;
  // An article or a determiner alone before the piece asks for its noun ("the following").
  static const uint32_t article = ScoringSymbol("ART");
  static const uint32_t determiner = ScoringSymbol("DET");
  if (before == 1) {
    const ChartCell& previous = Cell(0, first - 1u);
    // "what" and "which" may open a clause instead ("beyond what the works permit").
    const std::string& word = state_->words.at(first - 1u).text;
    const bool opensClause = word == "what" || word == "What" || word == "which" ||
                             word == "Which" || word == "whatever" || word == "Whatever";
    if ((CellHas(previous, article, false) || CellHas(previous, determiner, false)) &&
        !HasPiece(previous) && !opensClause) {
      return true;
    }
  }
  const bool quoted = before == 1 && afterLength == 1 && last + 1u < n &&
                      CellHas(Cell(0, first - 1u), openQuote, false) &&
                      CellHas(Cell(0, last + 1u), closeQuote, false);
  // A word whose noun readings only keep it as a name ("Transparent") is better read otherwise.
  if (quoted) return first != last || HasDictionaryNoun(Cell(0, first));
  // A verb phrase that cannot be a clause or a noun phrase itself lacks its subject.
  if (afterLength == 0) return false;
  const ChartCell& after = Cell(afterLength - 1u, last + afterLength);
  return CellHas(after, verbPhrase, true) && !CellHas(after, clause, true) &&
         !CellHas(after, nounPhrase, true);
}

ForestNode* ForestBuilder::BuildSpanTop(uint16_t b, uint16_t a, ScoringContext& context) {
  static const uint32_t glom = ScoringSymbol(std::string(kFragmentPiece).c_str());
  static const uint32_t rawWords = ScoringSymbol(std::string(kFragmentRawWords).c_str());
  ChartCell& cell = Cell(b, a);
  ItemNodeList& top = NewList(cell, ItemNodeList::kTopList);
  ScoredItem scratch;
  scratch.symbol = glom;
  scratch.lengthMinusOne = b;
  scratch.lastWord = a;
  bool prefer = false;
  for (uint16_t i = 0; i < cell.ItemCount && !prefer; ++i) {
    const ChartItem& item = cell.Items[i];
    prefer = (item.flags & kItemExcludedFlag) == 0 && IsFragmentSymbol(item);
  }
  // Where the neighbours ask for a noun phrase, the piece is read as one if it can be.
  static const uint32_t nounPhrase = ScoringSymbol("NP");
  const bool nounPhraseOnly = prefer && NeighboursAskForNounPhrase(static_cast<uint16_t>(a - b), a);
  bool anyTaken = false;
  const auto take = [&](uint16_t i) {
    anyTaken = true;
    for (ForestNode* m = BuildItemForest(b, a, i, context); m != nullptr; m = m->next) {
      AddDerivation(*FindOrAddNode(top.head, scratch), 0.0f, m, nullptr, kNoRule);
    }
  };
  // A word that opens the sentence alone, a verb without its object or a preposition, is the
  // preposition: "Like clean, autoclean clears out ..." (apt-get(8)), "like verbose but report
  // only when a change is made" (chmod --help): "Como ...", not "Gusta ...".
  static const uint32_t preposition = ScoringSymbol("PREP");
  static const uint32_t verbPhrase = ScoringSymbol("VP");
  if (prefer && a == 0 && b == 0 && CellHas(cell, preposition, false) &&
      CellHas(cell, verbPhrase, true)) {
    for (uint16_t i = 0; i < cell.ItemCount; ++i) {
      const ChartItem& item = cell.Items[i];
      if ((item.flags & kItemExcludedFlag) == 0 && item.grammarSymbol == preposition) take(i);
    }
    if (top.head != nullptr) return top.head;
  }
  for (const bool onlyNounPhrases : {nounPhraseOnly, false}) {
    for (uint16_t i = 0; i < cell.ItemCount; ++i) {
      const ChartItem& item = cell.Items[i];
      if ((item.flags & kItemExcludedFlag) != 0) continue;
      const bool wanted = prefer ? IsFragmentSymbol(item) : item.grammarSymbol < kAuxiliaryFrom;
      if (wanted && (!onlyNounPhrases || item.grammarSymbol == nounPhrase)) take(i);
    }
    if (top.head != nullptr || !onlyNounPhrases) break;
  }
  // A span whose taken items all lack a forest is raw words too: a chain link needs a left part.
  if (!anyTaken || top.head == nullptr) {
    scratch.symbol = rawWords;
    scratch.flags = kScoredRawWordsFlag;
    AddDerivation(*FindOrAddNode(top.head, scratch), 0.0f, nullptr, nullptr, kNoRule);
  }
  return top.head;
}

ForestNode* ForestBuilder::BuildFragmentChain(uint16_t b, uint16_t a, size_t k,
                                              ScoringContext& context) {
  static const uint32_t glomTop = ScoringSymbol(std::string(kFragmentChainTop).c_str());
  const uint16_t length = segments_.at(k);
  ForestNode* first = BuildSpanTop(static_cast<uint16_t>(length - 1),
                                   static_cast<uint16_t>(a - b + length - 1), context);
  ForestNode* rest = nullptr;
  const size_t remaining = segments_.size() - k;
  if (remaining > 2) {
    rest = BuildFragmentChain(static_cast<uint16_t>(b - length), a, k + 1, context);
  } else if (remaining == 2) {
    rest = BuildSpanTop(static_cast<uint16_t>(segments_[k + 1] - 1), a, context);
  }
  ItemNodeList& list = NewList(Cell(b, a), ItemNodeList::kTopList);
  ScoredItem chain;
  chain.symbol = k == 0 ? glomTop : kFragmentChainLink;
  chain.lengthMinusOne = b;
  chain.lastWord = a;
  AddDerivation(*FindOrAddNode(list.head, chain), 0.0f, first, rest, kNoRule);
  return list.head;
}

void DetachItemNodes(ChartCell& cell, uint16_t itemIndex) {
  for (ItemNodeList** link = &cell.ItemNodeLists; *link != nullptr; link = &(*link)->next) {
    if ((*link)->itemIndex == itemIndex) {
      *link = (*link)->next;
      return;
    }
  }
}

void ReleaseForest(SentenceState& state) {
  for (ChartCell& cell : state.cells) {
    cell.ItemNodeLists = nullptr;
    cell.SegmentCost = 0;
    cell.SegmentFirstLength = 0;
  }
  state.bestParses = nullptr;
  state.forest.reset();
}
