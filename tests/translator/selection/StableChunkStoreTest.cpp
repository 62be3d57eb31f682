// The forest's element store: addresses that never move, fresh elements, every element destroyed.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "translator/selection/StableChunkStore.h"

namespace {

struct Counted {
  Counted() { ++live; }
  ~Counted() { --live; }
  static inline int live = 0;
  int value = 0;
  std::unique_ptr<int> owned;  // a member that must be destroyed
};

TEST(StableChunkStoreTest, ElementsStayPutAcrossManyChunksAndAreAllDestroyed) {
  {
    StableChunkStore<Counted> store;
    std::vector<Counted*> made;
    // Past the largest chunk, so the chunk sizes both double and then stay.
    for (int i = 0; i < 20000; ++i) {
      Counted& element = store.emplace_back();
      EXPECT_EQ(element.value, 0);
      EXPECT_EQ(element.owned, nullptr);
      element.value = i;
      element.owned = std::make_unique<int>(i);
      made.push_back(&element);
    }
    EXPECT_EQ(store.size(), 20000u);
    EXPECT_EQ(Counted::live, 20000);
    for (int i = 0; i < 20000; ++i) {
      ASSERT_EQ(made[i]->value, i);
      ASSERT_EQ(*made[i]->owned, i);
    }
    store.Clear();
    EXPECT_EQ(Counted::live, 0);
    EXPECT_EQ(store.size(), 0u);
    // Usable again after Clear, and the destructor frees what is left.
    store.emplace_back().value = 7;
    EXPECT_EQ(Counted::live, 1);
  }
  EXPECT_EQ(Counted::live, 0);
}

}  // namespace
