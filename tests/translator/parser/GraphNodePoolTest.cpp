// Layout and allocation of the score records of k-best extraction.
#include <gtest/gtest.h>

#include "translator/parser/GraphNodePool.h"
#include "translator/sentence/SentenceState.h"

namespace {

TEST(GraphNodePool, LayoutForTwentyRanks) {
  SentenceState state{TranslationParams{}};
  state.forestNodeCount = 1000;
  GraphNodePool pool(state);
  pool.ComputeLayout(20);
  EXPECT_EQ(pool.scoreOffset, 44);
  EXPECT_EQ(pool.recordSize, 132);
  EXPECT_EQ(pool.recordsPerBlock, 484);
  // 1000 nodes fill two blocks of 484 records (968); the other 32 need a third.
  EXPECT_EQ(pool.blockCount, 3);
}

TEST(GraphNodePool, SingleBestSentencesGetNoRecords) {
  SentenceState state{TranslationParams{}};
  state.flags = kSingleBestParseFlag;
  GraphNodePool pool(state);
  bool built = false;
  // The callback must not run here, as there is no block to take a record from.
  pool.AllocateBlocks([&](GraphNodePool&) { built = true; });
  EXPECT_FALSE(built);
  EXPECT_EQ(pool.rootChoiceCount, 0);
  EXPECT_TRUE(pool.blocks.empty());
}

TEST(GraphNodePool, RanksShrinkWhenBlocksRunOut) {
  SentenceState state{TranslationParams{}};
  state.topParseCount = 20;
  state.forestNodeCount = 2000;  // 5 blocks at 20 ranks, 3 at 10
  GraphNodePool pool(state);
  pool.maxBlocks = 4;
  uint8_t* last = nullptr;
  // Five blocks exceed the limit of four, so the ranks are cut until the records fit. Asking for
  // node 2000, the highest, shows that the smaller layout still reaches the last node.
  pool.AllocateBlocks([&](GraphNodePool& p) { last = p.Record(2000); });
  EXPECT_LT(pool.topCount, 20);
  EXPECT_LE(pool.blockCount, 3);
  EXPECT_NE(last, nullptr);
  EXPECT_EQ(pool.rootChoiceCount, 1);

  GraphNodePool starved(state);
  // One block is too few even with fewer ranks, so allocation throws before it needs a callback.
  starved.maxBlocks = 1;
  EXPECT_THROW(starved.AllocateBlocks(nullptr), std::bad_alloc);
}

}  // namespace
