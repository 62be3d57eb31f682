// Scores of the n best parses of every forest node, computed bottom-up over the packed forest,
// with back-pointers from which the parse of any rank can be rebuilt. The walk is a small
// visitor framework that the alternates walkers reuse with other visitors.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "translator/selection/ParseForest.h"

class GraphNodePool;
class SentenceState;

// A score above this ends a list; the end marker itself is kEndOfScores.
inline constexpr float kScoreListEnd = 1e29f;
inline constexpr float kEndOfScores = 1e30f;

// Bits of a score record's flags.
inline constexpr uint16_t kRecordUnscoredFlag = 0x0001;  // only the first score is meaningful
inline constexpr uint16_t kRecordNoContributionFlag = 0x0002;

// Span relations of a node to the walk's target extent.
inline constexpr uint16_t kSpanDisjoint = 1;
inline constexpr uint16_t kSpanOverlaps = 2;
inline constexpr uint16_t kSpanContainsScored = 3;
inline constexpr uint16_t kSpanContainsUnscored = 4;
inline constexpr uint16_t kSpanSame = 5;
inline constexpr uint16_t kSpanInside = 6;

// Phases of GraphWalker::Visit.
inline constexpr uint16_t kVisitNodeStart = 1;
inline constexpr uint16_t kVisitDerivationStart = 2;
inline constexpr uint16_t kVisitDerivationEnd = 3;
inline constexpr uint16_t kVisitNodeEnd = 4;

struct SourceExtent {
  uint16_t start = 0;
  uint16_t end = 0;
};

// The relation of a node extent to a target extent. A node that contains the target (and is not
// the same) gives kSpanContainsScored; the walker tells scored from unscored nodes.
uint16_t RelateSpans(SourceExtent node, SourceExtent target);

// A view of one score record of the pool: back-pointers, scores and flags.
class ScoreRecordView {
 public:
  ScoreRecordView(GraphNodePool& pool, uint32_t record);

  float Score(uint16_t rank) const;
  void SetScore(uint16_t rank, float score);
  uint16_t BackPointer(uint16_t rank) const;
  void SetBackPointer(uint16_t rank, uint16_t pointer);
  uint16_t Flags() const;
  void SetFlags(uint16_t flags);
  // The valid scores before the first end value, at most n.
  uint16_t ValidCount() const;
  uint16_t Ranks() const { return ranks_; }

 private:
  uint8_t* bytes_;
  uint16_t ranks_;
  uint16_t scoreOffset_;
  uint16_t flagsOffset_;
};

class GraphWalker {
 public:
  static constexpr int16_t kMaxDepth = 400;

  GraphWalker(GraphNodePool& pool, void* owner);
  virtual ~GraphWalker();

  // Returning true at phase 1 skips the node's derivations; at phase 2 the derivation's parts.
  virtual bool Visit(uint16_t relation, ForestNode* node, ForestDerivation* derivation,
                     uint16_t phase) = 0;

  // The source extent of a node: from the start of its first word to the end of its last.
  SourceExtent ExtentOf(const ForestNode& node) const;

  SourceExtent target{};
  std::array<ForestNode*, kMaxDepth> stack{};  // the current path
  int16_t depth = -1;
  SentenceState* state;
  GraphNodePool* pool;
  uint16_t ranks = 0;
  void* owner;
};

class NonConstGraphWalker : public GraphWalker {
 public:
  using GraphWalker::GraphWalker;
};

// Scores every node once, children before parents.
class BaseScoreGraphWalker : public NonConstGraphWalker {
 public:
  using NonConstGraphWalker::NonConstGraphWalker;
  bool Visit(uint16_t relation, ForestNode* node, ForestDerivation* derivation,
             uint16_t phase) override;
};

// Clears the visited marks of every node reachable from the roots (linked by next), then visits
// each root in list order.
void WalkForest(GraphWalker& walker, ForestNode* roots, SourceExtent target, uint16_t n);
// Throws HitLimitException when the path grows to 400 nodes.
void VisitNode(GraphWalker& walker, ForestNode* node);

// choice x 32 + rank; HitLimitException for a choice above 2047.
uint16_t PackBackPointer(uint32_t choice, uint32_t rank);

// The n best sums left[x] + right[y] into the record, back-pointers x | y << 8.
void MergeSums(GraphNodePool& pool, uint32_t left, uint32_t right, uint32_t out);
void ScoreAlternative(GraphNodePool& pool, ForestDerivation& derivation);
void ScoreNode(GraphNodePool& pool, ForestNode& node);
// The n best complete parses over the roots into the pool's root arrays.
void ScoreRoots(GraphNodePool& pool, ForestNode* roots);
// Scores the whole forest below the roots and the roots themselves.
void BuildScoreGraph(GraphNodePool& pool, ForestNode* roots);
