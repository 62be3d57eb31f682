/*
 * Ranks spans and analyses for the alternates walkers. TargetOfSelection fixes the extent to
 * search around, NoteCandidate keeps the best ambiguous extent as judged by IsBetterSpan, and
 * InsertChoice gathers a bounded list of analyses. OrderRootChoices comes last and works on the
 * pool's root arrays, not on the graph.
 */
#include "translator/alternates/AltScoreGraph.h"

#include <algorithm>
#include <utility>

#include "translator/parser/GraphNodePool.h"

namespace {

int16_t Signed(int value) { return static_cast<int16_t>(value); }

}  // namespace

bool IsBetterSpan(SpanExtent b, SpanExtent a, SpanExtent target) {
  if (a.Length() != b.Length()) return a.Length() > b.Length();
  // The overhang is the larger of the two sides: for target 10..20, 9..21 reaches out by 1 and
  // 8..20 by 2, so 9..21 wins. Identical spans tie and give false.
  const int16_t overhangB = std::max(Signed(b.end - target.end), Signed(target.start - b.start));
  const int16_t overhangA = std::max(Signed(target.start - a.start), Signed(a.end - target.end));
  return overhangB < overhangA;
}

SpanExtent TargetOfSelection(SpanExtent selection, SpanExtent sentence,
                             const std::vector<SpanExtent>& knownExtents) {
  // A selection wholly outside the sentence shrinks to an empty span at the nearer edge.
  SpanExtent target{std::clamp(selection.start, sentence.start, sentence.end),
                    std::clamp(selection.end, sentence.start, sentence.end)};
  const SpanExtent* widest = nullptr;
  for (const SpanExtent& extent : knownExtents) {
    if (extent.start <= target.start && extent.end >= target.end &&
        (widest == nullptr || extent.Length() > widest->Length())) {
      widest = &extent;
    }
  }
  return widest != nullptr ? *widest : target;
}

void OrderRootChoices(GraphNodePool& pool, uint16_t count) {
  if (count < 2) return;
  for (uint16_t i = 0; i + 1 < count; ++i) {
    uint16_t best = i;
    for (uint16_t m = i + 1; m < count; ++m) {
      if (pool.rootScores[m] > pool.rootScores[best]) best = m;
    }
    if (best != i) {
      std::swap(pool.rootScores[i], pool.rootScores[best]);
      std::swap(pool.rootChoices[i], pool.rootChoices[best]);
      std::swap(pool.choiceOrder[i], pool.choiceOrder[best]);
    }
  }
}

void AltScoreGraph::NoteCandidate(SpanExtent extent, int rank, SpanExtent target) {
  if (found && !IsBetterSpan(extent, SpanExtent{bestStart, bestEnd}, target)) return;
  // A first rank 1 sighting is only remembered; the same extent seen again, or a rank 2 analysis,
  // falls through and becomes the best span.
  if (rank == 1 && std::find(candidates.begin(), candidates.end(), extent) == candidates.end()) {
    if (candidates.size() == candidates.capacity()) {
      candidates.reserve(candidates.size() + kCandidateGrowth);
    }
    candidates.push_back(extent);
    return;
  }
  found = 1;
  bestStart = extent.start;
  bestEnd = extent.end;
}

bool AltScoreGraph::InsertChoice(float score, uint16_t backPointer, const ForestNode* node,
                                 uint16_t capacity) {
  capacity = std::min<uint16_t>(capacity, kMaxChoices);
  if (capacity == 0) return false;
  const bool full = choiceCount >= capacity;
  if (full && !(score > choices[capacity - 1].score)) return false;
  uint16_t at = 0;
  while (at < choiceCount && choices[at].score >= score) ++at;
  const uint16_t last = full ? static_cast<uint16_t>(capacity - 1) : choiceCount;
  // Shifting from the back opens the slot: 8 put into a full [9, 7, 7] gives [9, 8, 7].
  for (uint16_t i = last; i > at; --i) choices[i] = choices[i - 1];
  choices[at] = Choice{node, score, backPointer};
  if (!full) ++choiceCount;
  return true;
}
