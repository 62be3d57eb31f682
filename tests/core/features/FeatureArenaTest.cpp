// The chart's bundle store: offsets, growth and the size limit.
#include "core/features/FeatureArena.h"

#include <gtest/gtest.h>

#include <vector>

#include "FeatureFixture.h"
#include "core/features/HitLimitException.h"

namespace {

using namespace feature_fixture;
using Words = std::vector<uint16_t>;

TEST(FeatureArena, OffsetsSizesAndGrowth) {
  FeatureArena arena(Tables());
  EXPECT_EQ(arena.Length(), 0);
  EXPECT_EQ(Words(arena.Bundle(0).begin(), arena.Bundle(0).end()), Words{0});

  const Words np = Bundle(6, 7, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  EXPECT_EQ(arena.Store(np), 2);
  EXPECT_EQ(arena.Length(), 22);  // 20 bytes after the two kept at offset 0
  EXPECT_EQ(arena.Capacity(), 20 + 256);
  const Words art = Bundle(3, 0, 0, {0xCD00});
  EXPECT_EQ(arena.Store(art), 22);
  EXPECT_EQ(arena.Store(Bundle(0, 0, 0, {})), 26);
  EXPECT_EQ(arena.Length(), 28);

  const auto first = arena.Bundle(2);
  EXPECT_EQ(Words(first.begin(), first.end()), np);
  const auto second = arena.Bundle(22);
  EXPECT_EQ(Words(second.begin(), second.end()), art);
  EXPECT_EQ(arena.Bundle(0)[0], 0);

  // Fill the buffer: it grows to the bytes in use plus the bundle plus 256.
  while (arena.Length() + 20 <= arena.Capacity()) arena.Store(np);
  const uint16_t before = arena.Length();
  const uint16_t offset = arena.Store(np);
  EXPECT_EQ(offset, before);
  EXPECT_EQ(arena.Capacity(), before + 20 + 256);
  const auto moved = arena.Bundle(2);
  EXPECT_EQ(Words(moved.begin(), moved.end()), np);
  const auto last = arena.Bundle(offset);
  EXPECT_EQ(Words(last.begin(), last.end()), np);
}

TEST(FeatureArena, StopsAt65000Bytes) {
  FeatureArena arena(Tables());
  const Words empty = Bundle(0, 0, 0, {});
  while (arena.Length() < 64998) arena.Store(empty);
  EXPECT_EQ(arena.Length(), 64998);
  EXPECT_EQ(arena.Store(Bundle(3, 0, 0, {7})), 64998);  // below the limit, a store still fits
  EXPECT_EQ(arena.Length(), 65002);
  EXPECT_THROW(arena.Store(empty), HitLimitException);
  EXPECT_EQ(arena.Length(), 65002);
  EXPECT_EQ(arena.Bundle(64998)[1], 7);
}

TEST(FeatureArena, RejectsBadBundlesAndOffsets) {
  FeatureArena arena(Tables());
  EXPECT_THROW(arena.Store({}), std::invalid_argument);
  EXPECT_THROW(arena.Store(Bundle(6, 0, 0, {1, 2})), std::invalid_argument);
  EXPECT_THROW(arena.Bundle(2), std::out_of_range);
  arena.Store(Bundle(6, 0, 0, {0x6000, 2, 3}));
  EXPECT_THROW(arena.Bundle(3), std::out_of_range);
  // Inside that bundle a word reads as the head of a group that runs past the end.
  EXPECT_THROW(arena.Bundle(4), std::out_of_range);
  EXPECT_THROW(arena.Bundle(10), std::out_of_range);
}

}  // namespace
