// What the alternates walkers gather on the score graph: the span of the sentence around the
// selection that has competing analyses, and those analyses, best first.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct ForestNode;
class GraphNodePool;
class SentenceState;

inline constexpr uint16_t kNoSpanOffset = 65535;

// A source extent: character offsets of the first word's start and the last word's end.
struct SpanExtent {
  uint16_t start = 0;
  uint16_t end = 0;

  int Length() const { return end - start; }
  friend bool operator==(const SpanExtent&, const SpanExtent&) = default;
};

// True when b is a better span than a for the target: shorter, or as long and reaching less far
// beyond the target on its worse side.
bool IsBetterSpan(SpanExtent b, SpanExtent a, SpanExtent target);

// The extent the search starts from: the selection clamped into the sentence's extent, or the
// widest of the known extents that contain it (the first of equal widths).
SpanExtent TargetOfSelection(SpanExtent selection, SpanExtent sentence,
                             const std::vector<SpanExtent>& knownExtents);

// Puts the first count root choices of the pool in descending order of their pinned complete
// parse scores by selection with exchange, moving rootScores, rootChoices and choiceOrder
// together; equal scores may change order (scores [5, 5, 6] give choices 2, 1, 0).
void OrderRootChoices(GraphNodePool& pool, uint16_t count);

class AltScoreGraph {
 public:
  static constexpr uint16_t kMaxChoices = 20;
  // The candidate list grows by this many extents at a time.
  static constexpr uint16_t kCandidateGrowth = 10;

  struct Choice {
    const ForestNode* node = nullptr;
    float score = 0.0f;
    uint16_t backPointer = 0;
  };

  explicit AltScoreGraph(SentenceState* state) : state(state) {}

  // A node of the extent has an analysis at this rank (1: its best, 2: a second best). A second
  // analysis of one node, or a second node of an extent already seen, makes the extent found and
  // the best one so far; extents no better than the best found are ignored.
  void NoteCandidate(SpanExtent extent, int rank, SpanExtent target);

  // Inserts an analysis of the span by its score, after those of equal score; when the list holds
  // capacity choices, a score not above the last one's is refused (false) and a better one
  // pushes the last one out. capacity is at most kMaxChoices.
  bool InsertChoice(float score, uint16_t backPointer, const ForestNode* node, uint16_t capacity);

  SentenceState* state;
  uint16_t choiceCount = 0;
  std::vector<SpanExtent> candidates;
  uint16_t textSpanStart = kNoSpanOffset;
  uint16_t textSpanEnd = kNoSpanOffset;
  uint16_t bestStart = kNoSpanOffset;
  uint16_t bestEnd = kNoSpanOffset;
  uint8_t found = 0;
  uint8_t exact = 0;
  std::array<Choice, kMaxChoices> choices{};
};
