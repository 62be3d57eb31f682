// Choosing the segment of each translated token so that the markup keeps its order.
#include "markup/output/MarkupPlacement.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using markup_placement::KeepsOrder;
using markup_placement::kFree;
using markup_placement::PlaceInSegments;

bool NeverDecreases(const std::vector<int32_t>& placed) {
  return KeepsOrder(placed);
}

TEST(MarkupPlacementTest, ATranslationInTheOrderOfTheMarkupKeepsEverySegment) {
  struct Case {
    std::vector<int32_t> wanted;
    bool keepsOrder;
  };
  const Case cases[] = {
      {{}, true},
      {{kFree, kFree}, true},
      {{0, kFree, 1, 1, kFree, 3}, true},
      {{2, kFree, 1}, false},
      {{0, 3, kFree, 2}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeepsOrder(c.wanted), c.keepsOrder);
    if (c.keepsOrder) {
      EXPECT_EQ(PlaceInSegments(c.wanted, {0, 1, 2, 3}), c.wanted);
    }
  }
}

TEST(MarkupPlacementTest, AMovedWordStaysInsideTheElementsOfItsSourceWord) {
  // "the <b>red</b> car" as "el coche rojo": segments 0 and 2 lie outside B, 1 inside. The noun
  // moves in front of B rather than pulling the adjective out of it.
  EXPECT_EQ(PlaceInSegments({0, kFree, 2, kFree, 1}, {0, 1, 0}),
            (std::vector<int32_t>{0, kFree, 0, kFree, 1}));
  // "<i>big</i> <b>red</b> car" as "coche rojo grande": only one of the two elements can keep
  // its word; the noun goes where no element is open.
  const std::vector<int32_t> placed = PlaceInSegments({4, 3, 1}, {0, 1, 0, 2, 0});
  EXPECT_TRUE(NeverDecreases(placed));
  EXPECT_EQ(placed[0], 0);
}

TEST(MarkupPlacementTest, LongSentencesArePlacedAlongALongestRunInBoundedWork) {
  // Far more cells than the exact placement weighs: every other word swapped with its neighbour.
  const int32_t segments = 3000;
  std::vector<int32_t> wanted;
  for (int32_t s = 0; s + 1 < segments; s += 2) {
    wanted.push_back(s + 1);
    wanted.push_back(s);
  }
  std::vector<int32_t> states(static_cast<std::size_t>(segments));
  for (int32_t s = 0; s < segments; ++s) states[static_cast<std::size_t>(s)] = s;
  ASSERT_GT(wanted.size() * states.size(), markup_placement::kExactPlacementCells);
  const std::vector<int32_t> placed = PlaceInSegments(wanted, states);
  ASSERT_EQ(placed.size(), wanted.size());
  EXPECT_TRUE(NeverDecreases(placed));
  std::size_t kept = 0;
  for (std::size_t i = 0; i < wanted.size(); ++i) kept += placed[i] == wanted[i] ? 1 : 0;
  EXPECT_GE(kept, wanted.size() / 2) << "one word of each swapped pair keeps its segment";
}

}  // namespace
