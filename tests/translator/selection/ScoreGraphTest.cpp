// k-best scores over small forests: merged sums, node lists, span relations and walk limits.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "core/features/HitLimitException.h"
#include "translator/parser/GraphNodePool.h"
#include "translator/selection/ScoreGraph.h"
#include "translator/sentence/SentenceState.h"

namespace {

// A forest built by hand over a sentence of words 0..9, each two characters long.
class ScoreGraphTest : public ::testing::Test {
 protected:
  explicit ScoreGraphTest(uint16_t ranks = 3) : state_{TranslationParams{}}, pool_(state_) {
    for (uint16_t w = 0; w < 10; ++w) {
      SentenceWord word;
      // Each word takes three positions, two characters and a gap: word 1 covers 3 to 5 and word 2
      // covers 6 to 8.
      word.start = static_cast<uint16_t>(w * 3);
      word.end = static_cast<uint16_t>(w * 3 + 2);
      state_.words.push_back(word);
    }
    // This is the length limit behind the expected lists below: with the default of 3, a fourth
    // sum finds no place.
    state_.topParseCount = ranks;
    state_.forestNodeCount = 3000;
    pool_.AllocateBlocks(nullptr);
  }

  // Makes a node over words first to last, both inclusive, so Node(0, 2) stores a lengthMinusOne
  // of 2. Keep first no greater than last, or the unsigned length wraps.
  ForestNode* Node(uint16_t first, uint16_t last) {
    ForestNode& node = nodes_.emplace_back();
    node.item.lastWord = last;
    node.item.lengthMinusOne = static_cast<uint16_t>(last - first);
    // Nodes and derivations draw from the same counter, because a serial is also the number of the
    // score record in the pool and two owners must not share one.
    node.serial = serial_++;
    return &node;
  }

  // Derivations are put at the head of the list, so add them last first.
  ForestDerivation* Derive(ForestNode* node, float score, ForestNode* left = nullptr,
                           ForestNode* right = nullptr) {
    ForestDerivation& d = derivations_.emplace_back();
    d.score = score;
    d.left = left;
    d.right = right;
    d.serial = serial_++;
    d.next = node->derivations;
    node->derivations = &d;
    return &d;
  }

  // Fills a record by hand, best score first, and closes it with the end mark in the slot after
  // the last score. Three scores therefore write four slots. Back pointers are not set here.
  void SetScores(uint32_t record, const std::vector<float>& scores) {
    ScoreRecordView view(pool_, record);
    for (size_t i = 0; i < scores.size(); ++i) view.SetScore(static_cast<uint16_t>(i), scores[i]);
    view.SetScore(static_cast<uint16_t>(scores.size()), kEndOfScores);
  }

  // Returns the valid entries of a record in rank order, each score paired with its back pointer.
  std::vector<std::pair<float, uint16_t>> Read(uint32_t record) {
    ScoreRecordView view(pool_, record);
    std::vector<std::pair<float, uint16_t>> out;
    for (uint16_t r = 0; r < view.ValidCount(); ++r)
      out.emplace_back(view.Score(r), view.BackPointer(r));
    return out;
  }

  // Must stay declared before pool_, which is constructed from it; members are initialised in
  // declaration order.
  SentenceState state_;
  GraphNodePool pool_;
  // A deque keeps references to its elements valid when it grows at the end, so the raw pointers
  // handed out by Node and Derive hold for the whole test.
  std::deque<ForestNode> nodes_;
  std::deque<ForestDerivation> derivations_;
  uint32_t serial_ = 0;
};

using Ranked = std::vector<std::pair<float, uint16_t>>;

TEST_F(ScoreGraphTest, MergeSumsKeepsTheBestSumsWithBothRanks) {
  SetScores(0, {5, 1});
  SetScores(1, {4, 3, 2});
  MergeSums(pool_, 0, 1, 2);
  // The low byte is the rank in the first record and the high byte the rank in the second: 0x0200
  // is 5 + 2 = 7. The best sum with the 1 is 1 + 4 = 5, too low for three ranks.
  EXPECT_EQ(Read(2), (Ranked{{9, 0x0000}, {8, 0x0100}, {7, 0x0200}}));

  SetScores(3, {5, 4});
  SetScores(4, {5, 0});
  MergeSums(pool_, 3, 4, 5);  // 10, 9 (1,0), then 5 (0,1) is cut by 4 + 5
  EXPECT_EQ(Read(5), (Ranked{{10, 0x0000}, {9, 0x0001}, {5, 0x0100}}));
}

TEST_F(ScoreGraphTest, NodeListsMergeDerivationsInArrivalOrder) {
  ForestNode* node = Node(0, 1);
  // list order: first [9, 8], then [8.5], then [1]
  ForestDerivation* third = Derive(node, 0);
  ForestDerivation* second = Derive(node, 0);
  ForestDerivation* first = Derive(node, 0);
  // ScoreNode merges the records of the derivations, so these are filled directly instead of being
  // computed from children.
  SetScores(first->serial, {9, 8});
  SetScores(second->serial, {8.5});
  SetScores(third->serial, {1});
  ScoreNode(pool_, *node);
  // A back pointer here packs the derivation's place in the node's list, then the rank within that
  // derivation: 8 is rank 1 of derivation 0.
  EXPECT_EQ(Read(node->serial), (Ranked{{9, PackBackPointer(0, 0)},
                                        {8.5, PackBackPointer(1, 0)},
                                        {8, PackBackPointer(0, 1)}}));
  // The third derivation's only score, 1, loses to 9, 8.5 and 8, so its record is flagged as
  // giving nothing to the node.
  EXPECT_EQ(ScoreRecordView(pool_, third->serial).Flags() & kRecordNoContributionFlag,
            kRecordNoContributionFlag);
  EXPECT_EQ(ScoreRecordView(pool_, first->serial).Flags() & kRecordNoContributionFlag, 0);

  // equal scores: the earlier derivation stays ahead
  ForestNode* tied = Node(0, 1);
  // Derive puts new entries at the head, so the one added first ends up second in the list.
  ForestDerivation* later = Derive(tied, 0);
  ForestDerivation* earlier = Derive(tied, 0);
  SetScores(earlier->serial, {4});
  SetScores(later->serial, {4});
  ScoreNode(pool_, *tied);
  EXPECT_EQ(Read(tied->serial), (Ranked{{4, PackBackPointer(0, 0)}, {4, PackBackPointer(1, 0)}}));
}

// The end of a span is exclusive: 8-10 only touches 3-8 and counts as disjoint. One shared edge
// still allows inside or contains, as 3-6 and 3-9 show.
TEST(RelateSpans, Cases) {
  struct Case {
    SourceExtent node, target;
    uint16_t relation;
  };
  const Case cases[] = {
      {{3, 8}, {3, 8}, kSpanSame},           {{4, 8}, {3, 8}, kSpanInside},
      {{3, 6}, {3, 8}, kSpanInside},         {{3, 9}, {3, 8}, kSpanContainsScored},
      {{1, 8}, {3, 8}, kSpanContainsScored}, {{5, 10}, {3, 8}, kSpanOverlaps},
      {{1, 5}, {3, 8}, kSpanOverlaps},       {{8, 10}, {3, 8}, kSpanDisjoint},
      {{0, 3}, {3, 8}, kSpanDisjoint},       {{0, 2}, {65535, 65535}, kSpanDisjoint},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RelateSpans(c.node, c.target), c.relation)
        << c.node.start << "-" << c.node.end << " in " << c.target.start << "-" << c.target.end;
  }
}

// Attachment ambiguity: "saw (the man with the telescope)" against "(saw the man) with ...".
TEST_F(ScoreGraphTest, BuildsTheThreeBestParsesOfAnAmbiguousForest) {
  ForestNode* w0 = Node(0, 0);
  // Both low and high use this node, so its two readings reach the root by two routes and give
  // four sums.
  ForestNode* w1a = Node(1, 1);  // two readings of word 1
  ForestNode* w2 = Node(2, 2);
  Derive(w0, 1.0f);
  Derive(w1a, 0.5f);
  Derive(w1a, 2.0f);
  Derive(w2, 0.25f);
  ForestNode* low = Node(0, 1);
  Derive(low, -1.0f, w0, w1a);
  ForestNode* high = Node(1, 2);
  Derive(high, -0.5f, w1a, w2);
  ForestNode* root = Node(0, 2);
  Derive(root, 0.0f, w0, high);
  Derive(root, 0.0f, low, w2);

  BuildScoreGraph(pool_, root);
  EXPECT_EQ(Read(w1a->serial).size(), 2u);
  // root derivation list: (low w2) then (w0 high)
  // (low w2): 1 + 2 - 1 + 0.25 = 2.25, 0.75; (w0 high): 1 + 2 + 0.25 - 0.5 = 2.75, 1.25
  EXPECT_FLOAT_EQ(pool_.rootScores[0], 2.75f);
  EXPECT_FLOAT_EQ(pool_.rootScores[1], 2.25f);
  EXPECT_FLOAT_EQ(pool_.rootScores[2], 1.25f);
  EXPECT_GT(pool_.rootScores[3], kScoreListEnd);
  const Ranked rootList = Read(root->serial);
  // The fourth sum, 0.75, is dropped because only three ranks are kept.
  ASSERT_EQ(rootList.size(), 3u);
  // The best parse comes from (w0 high), which was added first and so stands at index 1.
  EXPECT_EQ(rootList[0].second, PackBackPointer(1, 0));
  EXPECT_EQ(rootList[1].second, PackBackPointer(0, 0));

  // the same forest scored again gives the same records
  std::vector<std::pair<float, uint16_t>> before = rootList;
  // Serials are unchanged, so the second run writes to records that already hold results;
  // leftovers from the first run must not alter the outcome.
  BuildScoreGraph(pool_, root);
  EXPECT_EQ(Read(root->serial), before);
}

TEST_F(ScoreGraphTest, WalkLimits) {
  std::vector<ForestNode*> chain;
  ForestNode* leaf = Node(0, 0);
  Derive(leaf, 0);
  ForestNode* top = leaf;
  // Each step adds a parent with a single child, so the leaf and 399 parents make a path of
  // exactly 400 nodes.
  for (int i = 0; i < 399; ++i) {
    ForestNode* parent = Node(0, 0);
    Derive(parent, 0, top);
    top = parent;
  }
  EXPECT_NO_THROW(BuildScoreGraph(pool_, top));  // 400 nodes deep
  // One more parent makes the path 401 nodes deep, the first depth that must throw.
  ForestNode* over = Node(0, 0);
  Derive(over, 0, top);
  EXPECT_THROW(BuildScoreGraph(pool_, over), HitLimitException);

  // The largest values fill all 16 bits, 11 for the derivation index and 5 for the rank. An index
  // of 2048 needs a twelfth bit and must throw rather than spill into the rank.
  EXPECT_EQ(PackBackPointer(2047, 31), 0xFFFF);
  EXPECT_THROW(PackBackPointer(2048, 0), HitLimitException);
}

}  // namespace
