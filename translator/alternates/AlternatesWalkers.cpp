/*
 * Searches a sentence's score graph for the span whose analyses compete, then rescores the graph
 * with that span held to each analysis in turn. FindAlternativeSpan must succeed first, because it
 * leaves the span in the pool's extentStart and extentEnd. RankPinnedChoices then makes two walks:
 * the first fills the graph's choices, and the second uses them to give slot k of the records
 * around the span the score of choice k. The roots' slots are finally merged into the pool's root
 * arrays, so the second walk depends on the choice count left by the first.
 */
#include "translator/alternates/AlternatesWalkers.h"

#include "translator/parser/GraphNodePool.h"
#include "translator/sentence/SentenceState.h"

namespace {

// Scores above kScoreListEnd count as empty slots. A NaN fails the comparison too, so it is never
// taken for a score.
bool IsValidScore(float score) { return score <= kScoreListEnd; }

SpanExtent AsSpan(SourceExtent extent) { return {extent.start, extent.end}; }

bool RecordHasScore(GraphNodePool& pool, uint32_t record) {
  return IsValidScore(ScoreRecordView(pool, record).Score(0));
}

bool Contains(SourceExtent part, SpanExtent span) {
  return part.start <= span.start && part.end >= span.end;
}

}  // namespace

GetExtentsGraphWalker::GetExtentsGraphWalker(GraphNodePool& pool, AltScoreGraph& graph)
    : NonConstGraphWalker(pool, &graph), graph_(&graph) {}

void GetExtentsGraphWalker::Note(const ForestNode& node) {
  const ScoreRecordView record(*pool, node.serial);
  const SpanExtent extent = AsSpan(ExtentOf(node));
  const SpanExtent targetSpan = AsSpan(target);
  if (IsValidScore(record.Score(0))) {
    graph_->NoteCandidate(extent, 1, targetSpan);
    // A second valid rank means that one node alone already has two analyses, which is enough to
    // make its extent ambiguous.
    if (record.Ranks() > 1 && IsValidScore(record.Score(1))) graph_->NoteCandidate(extent, 2, targetSpan);
  }
}

bool GetExtentsGraphWalker::Visit(uint16_t relation, ForestNode* node, ForestDerivation* derivation,
                                  uint16_t phase) {
  switch (phase) {
    case kVisitNodeStart:
      if (relation == kSpanSame) {
        Note(*node);
        return true;
      }
      return relation != kSpanContainsScored;
    case kVisitDerivationStart:
      return !RecordHasScore(*pool, derivation->serial);
    case kVisitNodeEnd: {
      // A node of the same extent as its parent on the path adds no new span.
      if (depth > 0) {
        // NoteCandidate takes a second sighting of an extent as ambiguity. Noting both ends of a
        // parent and child chain over the same words would therefore report competing analyses
        // where there is only one.
        const SourceExtent parent = ExtentOf(*stack[static_cast<size_t>(depth - 1)]);
        const SourceExtent own = ExtentOf(*node);
        if (parent.start == own.start && parent.end == own.end) return false;
      }
      Note(*node);
      return false;
    }
    default:
      return false;
  }
}

GetBestTopScoresGraphWalker::GetBestTopScoresGraphWalker(GraphNodePool& pool, AltScoreGraph& graph)
    : NonConstGraphWalker(pool, &graph), graph_(&graph) {}

bool GetBestTopScoresGraphWalker::Visit(uint16_t relation, ForestNode* node,
                                        ForestDerivation* derivation, uint16_t phase) {
  if (phase == kVisitNodeStart) {
    if (relation == kSpanSame) {
      const ScoreRecordView record(*pool, node->serial);
      for (uint16_t r = 0; r < record.Ranks() && IsValidScore(record.Score(r)); ++r) {
        // The capacity is the pool's topCount, which InsertChoice further limits to kMaxChoices.
        // Leaving at the first refusal loses nothing as long as a record holds its ranks from best
        // to worst.
        if (!graph_->InsertChoice(record.Score(r), record.BackPointer(r), node, pool->topCount)) break;
      }
      return true;
    }
    return relation != kSpanContainsScored;
  }
  if (phase == kVisitDerivationStart) return !RecordHasScore(*pool, derivation->serial);
  return false;
}

PinnableScoreGraphWalker::PinnableScoreGraphWalker(GraphNodePool& pool, AltScoreGraph& graph)
    : NonConstGraphWalker(pool, &graph), graph_(&graph) {}

void PinnableScoreGraphWalker::SetAllEmpty(uint32_t recordNumber) {
  ScoreRecordView record(*pool, recordNumber);
  for (uint16_t k = 0; k < ranks && k < record.Ranks(); ++k) record.SetScore(k, kEndOfScores);
}

void PinnableScoreGraphWalker::CombinePinned(ForestDerivation& derivation, const ForestNode& pinned,
                                             const ForestNode& other, bool pinnedIsLeft) {
  const ScoreRecordView p(*pool, pinned.serial);
  const float o = ScoreRecordView(*pool, other.serial).Score(0);
  ScoreRecordView d(*pool, derivation.serial);
  // Without a score for the other part no total can be formed for any choice, so the whole
  // derivation is emptied.
  if (!IsValidScore(o)) {
    SetAllEmpty(derivation.serial);
    return;
  }
  for (uint16_t k = 0; k < ranks && k < d.Ranks(); ++k) {
    const float s = p.Score(k);
    // Only the pinned side varies with k; the other side always adds its best score. Pinned scores
    // 4 and 3 with another part at 1.5 give 5.5 and 4.5.
    d.SetScore(k, IsValidScore(s) ? s + o : kEndOfScores);
    // The low byte holds the left part's rank and the high byte the right part's, with the other
    // part at rank 0. For k = 2 this is 2 when the pinned part is on the left and 512 when it is
    // on the right.
    d.SetBackPointer(k, pinnedIsLeft ? k : static_cast<uint16_t>(k << 8));
  }
}

bool PinnableScoreGraphWalker::Visit(uint16_t relation, ForestNode* node,
                                     ForestDerivation* derivation, uint16_t phase) {
  switch (phase) {
    case kVisitNodeStart: {
      // Nodes that do not contain the span keep their scores, which CombinePinned later reads as
      // the other part.
      if (relation == kSpanDisjoint || relation == kSpanOverlaps || relation == kSpanInside) return true;
      SetAllEmpty(node->serial);
      ScoreRecordView record(*pool, node->serial);
      if (relation == kSpanSame) {
        for (uint16_t k = 0; k < ranks && k < record.Ranks(); ++k) {
          // Slot k is filled only in the node that supplied choice k and stays empty in other
          // nodes of the same extent. This is what ties a slot to one particular analysis.
          if (graph_->choices[k].node == node) {
            record.SetScore(k, graph_->choices[k].score);
            record.SetBackPointer(k, graph_->choices[k].backPointer);
          }
        }
      }
      record.SetFlags(static_cast<uint16_t>(record.Flags() | kRecordUnscoredFlag));
      return relation == kSpanSame;
    }
    case kVisitDerivationEnd: {
      ScoreRecordView d(*pool, derivation->serial);
      const SpanExtent span{pool->extentStart, pool->extentEnd};
      if (derivation->left == nullptr || relation == kSpanContainsUnscored) {
        SetAllEmpty(derivation->serial);
      } else if (derivation->right != nullptr) {
        const bool inLeft = Contains(ExtentOf(*derivation->left), span);
        const bool inRight = Contains(ExtentOf(*derivation->right), span);
        // The part that contains the span carries the pinned slots. When neither part contains it,
        // the span straddles their border and this derivation cannot hold it as one unit.
        if (inLeft && !inRight) {
          CombinePinned(*derivation, *derivation->left, *derivation->right, true);
        } else if (inRight && !inLeft) {
          CombinePinned(*derivation, *derivation->right, *derivation->left, false);
        } else if (!inLeft && !inRight) {
          SetAllEmpty(derivation->serial);
        }
      } else {
        // With a single part the slots carry over one to one, so back pointer k simply names the
        // same rank below.
        const ScoreRecordView part(*pool, derivation->left->serial);
        for (uint16_t k = 0; k < ranks && k < d.Ranks(); ++k) {
          d.SetScore(k, part.Score(k));
          d.SetBackPointer(k, k);
        }
      }
      for (uint16_t k = 0; k < ranks && k < d.Ranks(); ++k) {
        // The derivation's own score is added once here for all the branches above. Empty slots
        // are skipped so that the sum cannot turn an end mark into something else.
        if (IsValidScore(d.Score(k))) d.SetScore(k, d.Score(k) + derivation->score);
      }
      d.SetFlags(static_cast<uint16_t>(d.Flags() | kRecordUnscoredFlag));
      return false;
    }
    case kVisitNodeEnd: {
      ScoreRecordView out(*pool, node->serial);
      uint32_t choice = 0;
      for (ForestDerivation* d = node->derivations; d != nullptr; d = d->next) {
        ScoreRecordView record(*pool, d->serial);
        bool kept = false;
        for (uint16_t k = 0; k < ranks && k < record.Ranks(); ++k) {
          const float s = record.Score(k);
          // Each slot is a separate contest between derivations, and a tie keeps the earlier one.
          // The node's slots were emptied at kVisitNodeStart, so scores from before the pinning
          // cannot win.
          if (IsValidScore(s) && (!IsValidScore(out.Score(k)) || s > out.Score(k))) {
            out.SetScore(k, s);
            out.SetBackPointer(k, PackBackPointer(choice, k));
            kept = true;
          }
        }
        const uint16_t flags = record.Flags();
        record.SetFlags(kept ? static_cast<uint16_t>(flags & ~kRecordNoContributionFlag)
                             : static_cast<uint16_t>(flags | kRecordNoContributionFlag));
        // Only derivations that improved some slot are numbered. If the second of three improves
        // nothing, the third becomes choice 1, and kRecordNoContributionFlag marks the one left
        // out of the count.
        if (kept) ++choice;
      }
      return false;
    }
    default:
      return false;
  }
}

bool FindAlternativeSpan(GraphNodePool& pool, AltScoreGraph& graph, SpanExtent selection) {
  SentenceState& state = *pool.state;
  graph.found = 0;
  if (state.words.empty()) return false;
  const SpanExtent sentence{state.words.front().start, state.words.back().end};
  std::vector<SpanExtent> known;
  for (const auto& pair : pool.extents) known.push_back({pair[0], pair[1]});
  const SpanExtent target = TargetOfSelection(selection, sentence, known);
  GetExtentsGraphWalker walker(pool, graph);
  WalkForest(walker, state.bestParses, {target.start, target.end}, graph.choiceCount);
  if (!graph.found) return false;
  // The pool's extent is written only on success; after a false result it still holds whatever it
  // held before.
  pool.extentStart = graph.bestStart;
  pool.extentEnd = graph.bestEnd;
  pool.extentFound = 1;
  return true;
}

uint16_t RankPinnedChoices(GraphNodePool& pool, AltScoreGraph& graph) {
  SentenceState& state = *pool.state;
  const SourceExtent span{pool.extentStart, pool.extentEnd};
  graph.choiceCount = 0;
  GetBestTopScoresGraphWalker top(pool, graph);
  WalkForest(top, state.bestParses, span, 0);
  const uint16_t count = graph.choiceCount;
  PinnableScoreGraphWalker pin(pool, graph);
  WalkForest(pin, state.bestParses, span, count);

  // The loop runs one slot past the count, where the array has room, so that an end mark follows
  // the last choice.
  for (uint16_t k = 0; k <= count && k < GraphNodePool::kRootSlots; ++k) {
    pool.rootScores[k] = kEndOfScores;
    pool.choiceOrder[k] = k;
  }
  uint32_t contributing = 0;
  for (ForestNode* root = state.bestParses; root != nullptr; root = root->next) {
    ScoreRecordView record(pool, root->serial);
    bool kept = false;
    for (uint16_t k = 0; k < count && k < record.Ranks(); ++k) {
      const float s = record.Score(k);
      // The roots compete slot by slot, as derivations do within a node. With root scores [7, 5]
      // and [6, 8] the slots become [7, 8], taken from roots 0 and 1.
      if (IsValidScore(s) && (!IsValidScore(pool.rootScores[k]) || s > pool.rootScores[k])) {
        pool.rootScores[k] = s;
        pool.rootChoices[k] = PackBackPointer(contributing, k);
        kept = true;
      }
    }
    const uint16_t flags = record.Flags();
    record.SetFlags(kept ? static_cast<uint16_t>(flags & ~kRecordNoContributionFlag)
                         : static_cast<uint16_t>(flags | kRecordNoContributionFlag));
    if (kept) ++contributing;
  }
  pool.pinned = 1;
  // Sorting must wait until the roots are merged, since slot k stands for choice k until then.
  // Slots [7, 8] become [8, 7], and choiceOrder [1, 0] still tells which choice each came from.
  OrderRootChoices(pool, count);
  pool.rootChoiceCount = count;
  return count;
}
