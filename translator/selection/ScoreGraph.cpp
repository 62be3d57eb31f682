// Bottom-up k-best scoring of the parse forest.
#include "translator/selection/ScoreGraph.h"

#include <cstring>
#include <utility>

#include "core/features/HitLimitException.h"
#include "translator/parser/GraphNodePool.h"
#include "translator/sentence/SentenceState.h"

namespace {

// Record fields sit at computed byte offsets, so they are copied out with memcpy rather than read
// through a cast pointer, which alignment and aliasing rules would not allow.
template <typename T>
T ReadAt(const uint8_t* bytes) {
  T value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

template <typename T>
void WriteAt(uint8_t* bytes, T value) {
  std::memcpy(bytes, &value, sizeof value);
}

// The bound lies well below the 1e30 end marker, so the marker is recognised without an exact
// float comparison. A NaN fails the comparison too and so ends a list.
bool IsValid(float score) { return score <= kScoreListEnd; }

// A best-first list of at most n entries; a new entry goes after every kept one that is at least
// as good, so equal scores keep their order of arrival.
template <typename Score>
class RankedList {
 public:
  // One slot more than n, because InsertAt holds n + 1 entries for a moment before it drops the
  // worst.
  explicit RankedList(uint16_t n) : n_(n) { entries_.reserve(size_t{n} + 1); }

  // The place a score would take; n or more when it would fall off.
  size_t PlaceOf(Score score) const {
    size_t place = 0;
    while (place < entries_.size() && entries_[place].first >= score) ++place;
    return place;
  }

  void InsertAt(size_t place, Score score, uint16_t pointer) {
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(place), {score, pointer});
    if (entries_.size() > n_) entries_.pop_back();
  }

  // The end marker goes right after the last entry. A full list therefore writes rank n, and the
  // record needs room for n + 1 scores and back-pointers.
  void WriteTo(ScoreRecordView& record) const {
    for (size_t i = 0; i < entries_.size(); ++i) {
      record.SetScore(static_cast<uint16_t>(i), static_cast<float>(entries_[i].first));
      record.SetBackPointer(static_cast<uint16_t>(i), entries_[i].second);
    }
    record.SetScore(static_cast<uint16_t>(entries_.size()), kEndOfScores);
    record.SetBackPointer(static_cast<uint16_t>(entries_.size()), 0);
  }

  const std::vector<std::pair<Score, uint16_t>>& Entries() const { return entries_; }
  uint16_t Capacity() const { return n_; }

 private:
  uint16_t n_;
  std::vector<std::pair<Score, uint16_t>> entries_;
};

// Adds the scores of one contributor (a derivation, or a root) to a node's list; true when at
// least one of them was kept.
bool AddContributor(RankedList<float>& list, const ScoreRecordView& scores, uint32_t choice) {
  bool kept = false;
  const uint16_t count = scores.ValidCount();
  for (uint16_t r = 0; r < count; ++r) {
    const float score = scores.Score(r);
    const size_t place = list.PlaceOf(score);
    if (place >= list.Capacity()) continue;
    list.InsertAt(place, score, PackBackPointer(choice, r));
    kept = true;
  }
  return kept;
}

// Choice numbers count only contributors that were kept, so whoever follows a back-pointer has to
// skip the flagged records while counting. The flag is cleared as well as set, since a record may
// carry it from an earlier scoring.
void MarkContribution(ScoreRecordView& record, bool kept) {
  const uint16_t flags = record.Flags();
  record.SetFlags(kept ? static_cast<uint16_t>(flags & ~kRecordNoContributionFlag)
                       : static_cast<uint16_t>(flags | kRecordNoContributionFlag));
}

}  // namespace

// The order of the tests matters: the disjoint test is true of overlapping spans as well and
// relies on the line before it to take those out. With target 5-9, a node 0-5 merely touches it
// and is disjoint, 0-6 overlaps, 6-9 is inside, and 5-12 falls through to the last line as
// containing it.
uint16_t RelateSpans(SourceExtent node, SourceExtent target) {
  const int a0 = node.start, a1 = node.end, b0 = target.start, b1 = target.end;
  if ((a0 > b0 && a1 <= b1) || (a0 == b0 && a1 < b1)) return kSpanInside;
  if (a0 == b0 && a1 == b1) return kSpanSame;
  if ((a0 > b0 && a1 > b1 && a0 < b1) || (a0 < b0 && a1 < b1 && b0 < a1)) return kSpanOverlaps;
  if ((a0 > b0 && a1 > b1) || (a0 < b0 && a1 < b1)) return kSpanDisjoint;
  return kSpanContainsScored;
}

// A record holds 2-byte back-pointers from its first byte, 4-byte scores from scoreOffset, and the
// flags in its last two bytes. The view points straight into the pool's record, so setters change
// it at once.
ScoreRecordView::ScoreRecordView(GraphNodePool& pool, uint32_t record)
    : bytes_(pool.Record(record)),
      ranks_(pool.topCount),
      scoreOffset_(pool.scoreOffset),
      flagsOffset_(static_cast<uint16_t>(pool.recordSize - 2)) {}

float ScoreRecordView::Score(uint16_t rank) const {
  return ReadAt<float>(bytes_ + scoreOffset_ + size_t{rank} * 4);
}
void ScoreRecordView::SetScore(uint16_t rank, float score) {
  WriteAt(bytes_ + scoreOffset_ + size_t{rank} * 4, score);
}
uint16_t ScoreRecordView::BackPointer(uint16_t rank) const {
  return ReadAt<uint16_t>(bytes_ + size_t{rank} * 2);
}
void ScoreRecordView::SetBackPointer(uint16_t rank, uint16_t pointer) {
  WriteAt(bytes_ + size_t{rank} * 2, pointer);
}
uint16_t ScoreRecordView::Flags() const { return ReadAt<uint16_t>(bytes_ + flagsOffset_); }
void ScoreRecordView::SetFlags(uint16_t flags) { WriteAt(bytes_ + flagsOffset_, flags); }

// Bounded by the rank count, so a record filled to the last rank is counted without looking at its
// end marker.
uint16_t ScoreRecordView::ValidCount() const {
  uint16_t count = 0;
  while (count < ranks_ && IsValid(Score(count))) ++count;
  return count;
}

GraphWalker::GraphWalker(GraphNodePool& pool, void* owner)
    : state(pool.state), pool(&pool), owner(owner) {}

GraphWalker::~GraphWalker() = default;

// With last word 7 and lengthMinusOne 2, the first word is 5.
SourceExtent GraphWalker::ExtentOf(const ForestNode& node) const {
  const uint16_t last = node.item.lastWord;
  const uint16_t first = static_cast<uint16_t>(last - node.item.lengthMinusOne);
  return {state->words.at(first).start, state->words.at(last).end};
}

void WalkForest(GraphWalker& walker, ForestNode* roots, SourceExtent target, uint16_t n) {
  std::vector<ForestNode*> pending;
  for (ForestNode* root = roots; root != nullptr; root = root->next) pending.push_back(root);
  // Clear without recursion: forests can be deep.
  std::vector<ForestNode*> cleared;
  while (!pending.empty()) {
    ForestNode* node = pending.back();
    pending.pop_back();
    // Any other mark, such as one left by a walk that ended in an exception, counts as not reached
    // yet and is cleared.
    if (node->walkMark == 0xFFFF) continue;
    node->walkMark = 0xFFFF;  // temporary: reached by this clearing pass
    cleared.push_back(node);
    for (ForestDerivation* d = node->derivations; d != nullptr; d = d->next) {
      if (d->left != nullptr) pending.push_back(d->left);
      if (d->right != nullptr) pending.push_back(d->right);
    }
  }
  // Marks are zeroed after the whole pass; zeroing them inside the loop would expand a shared node
  // again for each parent.
  for (ForestNode* node : cleared) node->walkMark = 0;

  walker.target = target;
  walker.ranks = n;
  walker.depth = -1;
  for (ForestNode* root = roots; root != nullptr; root = root->next) VisitNode(walker, root);
}

// The mark is set before descending, so a node shared by several derivations is visited once,
// under the first parent that reaches it.
void VisitNode(GraphWalker& walker, ForestNode* node) {
  if (node->walkMark != 0) return;
  node->walkMark = 1;
  // A path of 400 nodes fills stack indices 0 to 399; the next node throws before it could be
  // written past the array.
  if (walker.depth + 1 >= GraphWalker::kMaxDepth) throw HitLimitException();
  ++walker.depth;
  walker.stack[static_cast<size_t>(walker.depth)] = node;

  uint16_t relation = RelateSpans(walker.ExtentOf(*node), walker.target);
  if (relation == kSpanContainsScored) {
    ScoreRecordView record(*walker.pool, node->serial);
    // A record still flagged unscored is searched through all ranks for a valid score. Otherwise
    // rank 0 decides, because a finished list is best first and an end marker there means it is
    // empty.
    const bool allRanks = (record.Flags() & kRecordUnscoredFlag) != 0;
    const uint16_t looked = allRanks ? walker.ranks : uint16_t{1};
    bool scored = false;
    for (uint16_t r = 0; r < looked && r < record.Ranks(); ++r) {
      if (IsValid(record.Score(r))) {
        scored = true;
        break;
      }
    }
    if (!scored) relation = kSpanContainsUnscored;
  }

  // True at a start phase also suppresses the matching end phase. The relation is worked out once,
  // before the children are visited, and passed unchanged to every phase.
  if (!walker.Visit(relation, node, nullptr, kVisitNodeStart)) {
    for (ForestDerivation* d = node->derivations; d != nullptr; d = d->next) {
      if (walker.Visit(relation, node, d, kVisitDerivationStart)) continue;
      if (d->left != nullptr) VisitNode(walker, d->left);
      if (d->right != nullptr) VisitNode(walker, d->right);
      walker.Visit(relation, node, d, kVisitDerivationEnd);
    }
    walker.Visit(relation, node, nullptr, kVisitNodeEnd);
  }
  --walker.depth;
}

// Choice 2 with rank 3 gives 67. The largest choice with rank 31 gives 65535, just filling 16
// bits; the rank is not checked here and must stay below 32, or it would run into the choice.
uint16_t PackBackPointer(uint32_t choice, uint32_t rank) {
  if (choice > 2047) throw HitLimitException();
  return static_cast<uint16_t>(choice * 32 + rank);
}

// Both inputs must be sorted best first. With topCount 2, left {5, 3} and right {4, 1}, the first
// row gives 9 and 6; in the second, 7 pushes out 6, and 4 finds no place. An empty side leaves
// just the end marker.
void MergeSums(GraphNodePool& pool, uint32_t left, uint32_t right, uint32_t out) {
  const ScoreRecordView l(pool, left);
  const ScoreRecordView r(pool, right);
  uint16_t activeEnd = r.ValidCount();
  RankedList<double> sums(pool.topCount);
  const uint16_t leftCount = l.ValidCount();
  for (uint16_t x = 0; x < leftCount; ++x) {
    for (uint16_t y = 0; y < activeEnd; ++y) {
      const double s = double{l.Score(x)} + double{r.Score(y)};
      const size_t place = sums.PlaceOf(s);
      if (place >= pool.topCount) {
        activeEnd = y;  // sorted inputs: nothing later in this row or below can enter
        break;
      }
      // Left rank in the low byte, right rank in the high byte, unlike the choice and rank packing
      // of nodes and roots.
      sums.InsertAt(place, s, static_cast<uint16_t>(x | (y << 8)));
    }
  }
  ScoreRecordView o(pool, out);
  sums.WriteTo(o);
}

// Reads the parts' records, so both must have been scored before. A leaf has one score, its own; a
// one-child derivation keeps the child's ranks as its back-pointers.
void ScoreAlternative(GraphNodePool& pool, ForestDerivation& derivation) {
  ScoreRecordView record(pool, derivation.serial);
  if (derivation.left == nullptr) {
    record.SetScore(0, derivation.score);
    record.SetBackPointer(0, 0);
    record.SetScore(1, kEndOfScores);
  } else {
    if (derivation.right == nullptr) {
      const ScoreRecordView part(pool, derivation.left->serial);
      const uint16_t count = part.ValidCount();
      for (uint16_t r = 0; r < count; ++r) {
        record.SetScore(r, part.Score(r));
        record.SetBackPointer(r, r);
      }
      record.SetScore(count, kEndOfScores);
    } else {
      MergeSums(pool, derivation.left->serial, derivation.right->serial, derivation.serial);
    }
    const uint16_t count = record.ValidCount();
    // Added after the merge: the same amount on every rank leaves the order unchanged, and the
    // loop stops short of the end marker.
    for (uint16_t r = 0; r < count; ++r) record.SetScore(r, record.Score(r) + derivation.score);
  }
  record.SetFlags(static_cast<uint16_t>(record.Flags() & ~kRecordUnscoredFlag));
}

// Derivations are numbered as they are kept: if the first and third of three are kept, they get
// choices 0 and 1. Those that add nothing use up no number, which also keeps them from counting
// towards the choice limit.
void ScoreNode(GraphNodePool& pool, ForestNode& node) {
  RankedList<float> list(pool.topCount);
  uint32_t choice = 0;
  for (ForestDerivation* d = node.derivations; d != nullptr; d = d->next) {
    ScoreRecordView record(pool, d->serial);
    const bool kept = AddContributor(list, record, choice);
    MarkContribution(record, kept);
    if (kept) ++choice;
  }
  ScoreRecordView out(pool, node.serial);
  list.WriteTo(out);
}

// Ranks the roots as ScoreNode ranks derivations, but writes to the pool's arrays, which need one
// element beyond topCount for the end marker.
void ScoreRoots(GraphNodePool& pool, ForestNode* roots) {
  RankedList<float> list(pool.topCount);
  uint32_t choice = 0;
  for (ForestNode* root = roots; root != nullptr; root = root->next) {
    ScoreRecordView record(pool, root->serial);
    const bool kept = AddContributor(list, record, choice);
    MarkContribution(record, kept);
    if (kept) ++choice;
  }
  const auto& entries = list.Entries();
  for (size_t i = 0; i < entries.size(); ++i) {
    pool.rootScores.at(i) = entries[i].first;
    pool.rootChoices.at(i) = entries[i].second;
  }
  pool.rootScores.at(entries.size()) = kEndOfScores;
  pool.rootChoices.at(entries.size()) = 0;
}

// Scoring happens at the end phases, when the parts' records are complete, whether visited just
// now or earlier through another parent. Returning false keeps the walk from skipping anything.
bool BaseScoreGraphWalker::Visit(uint16_t, ForestNode* node, ForestDerivation* derivation,
                                 uint16_t phase) {
  if (phase == kVisitDerivationEnd) {
    ScoreAlternative(*pool, *derivation);
  } else if (phase == kVisitNodeEnd) {
    ScoreNode(*pool, *node);
    ScoreRecordView record(*pool, node->serial);
    record.SetFlags(static_cast<uint16_t>(record.Flags() & ~kRecordUnscoredFlag));
  }
  return false;
}

// The target lies beyond ordinary text positions, so nodes relate to it as disjoint and VisitNode
// need not inspect their records before they are scored. The roots are ranked last because that
// reads the records the walk fills.
void BuildScoreGraph(GraphNodePool& pool, ForestNode* roots) {
  BaseScoreGraphWalker walker(pool, pool.state);
  WalkForest(walker, roots, {65535, 65535}, pool.topCount);
  ScoreRoots(pool, roots);
  pool.pinned = 0;
}
