// The walkers over the score graph that find the alternatives of a selection: the span around
// it that has competing analyses, those analyses, and the best complete parse with the span
// pinned to each.
#pragma once

#include <cstdint>

#include "translator/alternates/AltScoreGraph.h"
#include "translator/selection/ScoreGraph.h"

// Finds the shortest span around the target that two analyses cover (AltScoreGraph::found).
class GetExtentsGraphWalker : public NonConstGraphWalker {
 public:
  GetExtentsGraphWalker(GraphNodePool& pool, AltScoreGraph& graph);
  bool Visit(uint16_t relation, ForestNode* node, ForestDerivation* derivation,
             uint16_t phase) override;

 private:
  void Note(const ForestNode& node);
  AltScoreGraph* graph_;
};

// Collects the analyses of the target span, best first, into the graph's choices.
class GetBestTopScoresGraphWalker : public NonConstGraphWalker {
 public:
  GetBestTopScoresGraphWalker(GraphNodePool& pool, AltScoreGraph& graph);
  bool Visit(uint16_t relation, ForestNode* node, ForestDerivation* derivation,
             uint16_t phase) override;

 private:
  AltScoreGraph* graph_;
};

// Rescores the records around the target span so that slot k of a record is the best score of
// its sub-parse with the span analysed as choice k.
class PinnableScoreGraphWalker : public NonConstGraphWalker {
 public:
  PinnableScoreGraphWalker(GraphNodePool& pool, AltScoreGraph& graph);
  bool Visit(uint16_t relation, ForestNode* node, ForestDerivation* derivation,
             uint16_t phase) override;

 private:
  void SetAllEmpty(uint32_t record);
  void CombinePinned(ForestDerivation& derivation, const ForestNode& pinned, const ForestNode& other,
                     bool pinnedIsLeft);
  AltScoreGraph* graph_;
};

// Clamps the selection into the sentence, walks for the span and marks it in the pool; false
// when no span has alternatives.
bool FindAlternativeSpan(GraphNodePool& pool, AltScoreGraph& graph, SpanExtent selection);

// Collects the choices of the found span, pins the score graph on them, fills the pool's root
// arrays best first and returns the number of choices.
uint16_t RankPinnedChoices(GraphNodePool& pool, AltScoreGraph& graph);
