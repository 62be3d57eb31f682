// The split rows against a plain loop over every middle word, on charts that cross 64-word
// boundaries.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "translator/chart/ChartCell.h"
#include "translator/parser/UsableParts.h"

namespace {

// Checks the split points UsableParts reports against SplitsByLoop, which tries each split in
// rising order. Random charts are written cell by cell into both a plain vector of flags and the
// object under test, and the two are then compared for each span. The other tests set a few cells
// by hand in a 70-word chart, to see that clearing a cell takes its split away and that the left
// and right roles of a cell are kept apart.
std::vector<uint32_t> SplitsByLoop(const std::vector<bool>& usable, uint32_t extra, uint32_t last) {
  std::vector<uint32_t> splits;
  for (uint32_t k = 0; k < extra; ++k) {
    // Split k gives the right part k + 1 words. For extra 4, last 6 (words 2..6) and k 1, the left
    // cell is (2, 4), words 2..4, and the right cell is (1, 6), words 5..6.
    if (usable[ChartCellIndex(extra - k - 1, last - k - 1)] && usable[ChartCellIndex(k, last)])
      splits.push_back(k);
  }
  return splits;
}

TEST(UsableParts, SplitsMatchEveryMiddleWordInOrder) {
  std::mt19937 random(7);
  for (const uint32_t words : {1u, 2u, 63u, 64u, 65u, 130u}) {
    for (const double density : {0.05, 0.5, 1.0}) {
      UsableParts parts;
      parts.Reset(words);
      std::vector<bool> usable(ChartCellCount(words), false);
      std::bernoulli_distribution draw(density);
      for (uint32_t last = 0; last < words; ++last) {
        for (uint32_t extra = 0; extra <= last; ++extra) {
          const bool on = draw(random);
          usable[ChartCellIndex(extra, last)] = on;
          parts.Set(extra, last, on);
        }
      }
      for (uint32_t last = 0; last < words; ++last) {
        for (uint32_t extra = 0; extra <= last; ++extra) {
          ASSERT_EQ(parts.Get(extra, last), usable[ChartCellIndex(extra, last)]);
          std::vector<uint32_t> found;
          parts.ForEachSplit(extra, last, [&](uint32_t k) { found.push_back(k); });
          const std::vector<uint32_t> expected = SplitsByLoop(usable, extra, last);
          ASSERT_EQ(found, expected) << words << " words, span (" << extra << ", " << last << ")";
        }
      }
    }
  }
}

TEST(UsableParts, ClearingACellRemovesItsSplits) {
  UsableParts parts;
  parts.Reset(70);
  parts.Set(64, 64, true);  // words 0..64
  parts.Set(4, 69, true);   // words 65..69
  std::vector<uint32_t> found;
  parts.ForEachSplit(69, 69, [&](uint32_t k) { found.push_back(k); });
  // At k 4 the left cell is (69 - 4 - 1, 69 - 4 - 1), that is (64, 64), so exactly the two cells
  // set above meet.
  EXPECT_EQ(found, std::vector<uint32_t>{4});
  parts.Set(4, 69, false);
  found.clear();
  parts.ForEachSplit(69, 69, [&](uint32_t k) { found.push_back(k); });
  EXPECT_TRUE(found.empty());
}

TEST(UsableParts, ACellUsableOnlyOnTheRightIsNoLeftPart) {
  UsableParts parts;
  parts.Reset(70);
  parts.Set(64, 64, /*asLeft=*/false, /*asRight=*/true);  // words 0..64
  parts.Set(4, 69, true, true);                            // words 65..69
  std::vector<uint32_t> found;
  parts.ForEachSplit(69, 69, [&](uint32_t k) { found.push_back(k); });
  EXPECT_TRUE(found.empty());
  EXPECT_FALSE(parts.Get(64, 64));
  // On the right it still serves: words 0..0, then 1..64.
  parts.Set(0, 0, true, false);
  parts.Set(63, 64, false, true);
  parts.ForEachSplit(64, 64, [&](uint32_t k) { found.push_back(k); });
  EXPECT_EQ(found, std::vector<uint32_t>{63});
}

}  // namespace
