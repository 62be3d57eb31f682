/*
 * Checks the steps that pick what the alternates of a selection are built from. Selection marks
 * close into regions, a region becomes a target extent, and the analysed spans around the target
 * compete to be the best extent. Two further tests cover the bounded list of choices and the
 * ordering of the root choices. Calls on one object build on each other, so their order within a
 * test matters.
 */
#include "translator/alternates/AltScoreGraph.h"

#include <gtest/gtest.h>

#include "core/pipeline/TokenKind.h"
#include "translator/TranslationParams.h"
#include "translator/alternates/SelectionRegions.h"
#include "translator/parser/GraphNodePool.h"
#include "translator/sentence/SentenceState.h"

namespace {

// The kind sits in the low 8 bits and the serial above it: serial 3 with kind 5 gives 0x305. A
// kind above 255 would run into the serial.
TokenId Token(uint32_t serial, int kind) { return serial << 8 | static_cast<uint32_t>(kind); }

// The result of Offer tells whether the token was a selection mark, so the word gives false. The
// end at 9 closes the region opened at 4, and the end at 15 the one opened at 0.
TEST(SelectionRegionsTest, NestedRegionsCloseInnermostFirst) {
  SelectionRegions regions;
  EXPECT_TRUE(regions.Offer(Token(1, TokenKind::StartSelectionRegion), 0));
  EXPECT_FALSE(regions.Offer(Token(2, TokenKind::Word), 0));
  EXPECT_TRUE(regions.Offer(Token(3, TokenKind::StartSelectionRegion), 4));
  EXPECT_TRUE(regions.Offer(Token(4, TokenKind::EndSelectionRegion), 9));
  EXPECT_TRUE(regions.Offer(Token(5, TokenKind::EndSelectionRegion), 15));
  const std::vector<SelectionRegion> expected = {{4, 9}, {0, 15}};
  EXPECT_EQ(regions.Closed(), expected);
  EXPECT_EQ(regions.OpenCount(), 0u);
}

// The stray end still counts as a mark and gives true, but it must not disturb the pair 5..8 that
// follows.
TEST(SelectionRegionsTest, AnEndMarkWithoutAnOpenRegionIsIgnored) {
  SelectionRegions regions;
  EXPECT_TRUE(regions.Offer(Token(1, TokenKind::EndSelectionRegion), 3));
  EXPECT_TRUE(regions.Closed().empty());
  EXPECT_TRUE(regions.Offer(Token(2, TokenKind::StartSelectionRegion), 5));
  EXPECT_TRUE(regions.Offer(Token(3, TokenKind::EndSelectionRegion), 8));
  EXPECT_EQ(regions.Closed(), (std::vector<SelectionRegion>{{5, 8}}));
}

TEST(AltScoreGraphTest, ShorterSpansWinThenTheOneOverhangingTheTargetLeast) {
  const SpanExtent target{10, 20};
  EXPECT_TRUE(IsBetterSpan({10, 25}, {0, 30}, target));
  EXPECT_FALSE(IsBetterSpan({0, 30}, {10, 25}, target));
  // Equal lengths: 8..23 overhangs by 3 at most, 5..20 by 5.
  EXPECT_TRUE(IsBetterSpan({8, 23}, {5, 20}, target));
  EXPECT_FALSE(IsBetterSpan({5, 20}, {8, 23}, target));
  // The comparison is strict: a span is not better than its equal.
  EXPECT_FALSE(IsBetterSpan({8, 23}, {8, 23}, target));
}

TEST(AltScoreGraphTest, AnExtentIsFoundWhenTwoNodesOrTwoRanksAnalyseIt) {
  AltScoreGraph graph(nullptr);
  const SpanExtent target{4, 9};
  graph.NoteCandidate({0, 20}, 1, target);
  graph.NoteCandidate({4, 12}, 1, target);
  // Two different extents with one analysis each are only candidates; neither has a competing
  // analysis yet.
  EXPECT_FALSE(graph.found);
  EXPECT_EQ(graph.candidates.size(), 2u);
  graph.NoteCandidate({0, 20}, 1, target);  // a second node of 0..20
  EXPECT_TRUE(graph.found);
  EXPECT_EQ(SpanExtent(graph.bestStart, graph.bestEnd), (SpanExtent{0, 20}));
  // The length 8 beats the 20 of the extent found before, so the best one is replaced.
  graph.NoteCandidate({4, 12}, 2, target);  // one node with two analyses, and shorter
  EXPECT_EQ(SpanExtent(graph.bestStart, graph.bestEnd), (SpanExtent{4, 12}));
  // Longer spans are no longer looked at, even with a second analysis.
  graph.NoteCandidate({0, 30}, 2, target);
  EXPECT_EQ(SpanExtent(graph.bestStart, graph.bestEnd), (SpanExtent{4, 12}));
}

// With room for three, the list goes from 7, 5, 5 to 7, 6, 5. The later of the two equal scores
// drops out, which leaves the back pointers 2, 5 and 1.
TEST(AltScoreGraphTest, ChoicesStayBestFirstWithinCapacity) {
  AltScoreGraph graph(nullptr);
  EXPECT_TRUE(graph.InsertChoice(5.0f, 1, nullptr, 3));
  EXPECT_TRUE(graph.InsertChoice(7.0f, 2, nullptr, 3));
  EXPECT_TRUE(graph.InsertChoice(5.0f, 3, nullptr, 3));  // after the equal one
  EXPECT_FALSE(graph.InsertChoice(5.0f, 4, nullptr, 3));  // full, not above the last
  EXPECT_TRUE(graph.InsertChoice(6.0f, 5, nullptr, 3));   // pushes the last out
  ASSERT_EQ(graph.choiceCount, 3);
  EXPECT_EQ(graph.choices[0].backPointer, 2);
  EXPECT_EQ(graph.choices[1].backPointer, 5);
  EXPECT_EQ(graph.choices[2].backPointer, 1);
}

TEST(AltScoreGraphTest, TheTargetIsTheClampedSelectionOrTheWidestKnownExtentAroundIt) {
  const SpanExtent sentence{0, 40};
  EXPECT_EQ(TargetOfSelection({0, 65535}, sentence, {}), (SpanExtent{0, 40}));
  EXPECT_EQ(TargetOfSelection({12, 18}, sentence, {}), (SpanExtent{12, 18}));
  // 13..40 starts after the selection does and so cannot contain it. 0..30 and 5..35 are both 30
  // wide, and 0..30 is returned.
  EXPECT_EQ(TargetOfSelection({12, 18}, sentence, {{10, 20}, {0, 30}, {5, 35}, {13, 40}}),
            (SpanExtent{0, 30}));
}

TEST(AltScoreGraphTest, RootChoicesAreOrderedBestFirstByExchange) {
  SentenceState state{TranslationParams{}};
  GraphNodePool pool(state);
  pool.rootScores[0] = 5.0f;
  pool.rootScores[1] = 5.0f;
  pool.rootScores[2] = 6.0f;
  for (uint16_t k = 0; k < 3; ++k) {
    pool.rootChoices[k] = k;
    pool.choiceOrder[k] = k;
  }
  OrderRootChoices(pool, 3);
  // The order is not stable: exchanging the first and last entries puts the 6 in front and leaves
  // the two equal scores reversed, as 2, 1, 0. Choices and scores must move together with the
  // order.
  EXPECT_EQ(pool.choiceOrder[0], 2);
  EXPECT_EQ(pool.choiceOrder[1], 1);
  EXPECT_EQ(pool.choiceOrder[2], 0);
  EXPECT_EQ(pool.rootChoices[0], 2);
  EXPECT_EQ(pool.rootScores[0], 6.0f);
}

}  // namespace
