// The ordered set whose live iterators follow their keys.
#include "userdict/SetWithSmartIterators.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using IntSet = SetWithSmartIterators<int, std::less<int>>;

// Exercises an ordered set whose iterators stay usable while keys come and go. Erasing a key
// pushes the iterators standing on it to the next key, or to the end if there is none, while
// insertion leaves iterators where they are. Assigning an iterator from another set makes it
// follow that set from then on, so iterators have to be unregistered from one set and registered
// with the other.
TEST(SetWithSmartIterators, ErasingMovesEveryIteratorOnTheKeyToItsSuccessor) {
  IntSet set;
  for (int key : {10, 20, 30}) set.Insert(key);
  auto first = set.Find(20);
  auto second = set.Find(20);
  auto other = set.Find(10);
  const auto following = set.Erase(20);
  EXPECT_EQ(*first, 30);
  EXPECT_EQ(*second, 30);
  EXPECT_EQ(*following, 30);
  EXPECT_EQ(*other, 10);
  // Both iterators stand on 30 by now, the largest key, so this erase has no successor to offer
  // them.
  set.Erase(first);
  EXPECT_TRUE(first.AtEnd());
  EXPECT_TRUE(second.AtEnd()) << "erasing the last key moves its iterators to the end";
  --second;
  EXPECT_EQ(*second, 10) << "stepping back from the end reaches the last key";
  EXPECT_EQ(set.size(), 1u);
}

TEST(SetWithSmartIterators, InsertingLeavesIteratorsOnTheirKeys) {
  IntSet set;
  set.Insert(20);
  auto it = set.Find(20);
  set.Insert(10);
  EXPECT_EQ(*it, 20);
  --it;
  EXPECT_EQ(*it, 10);
  const auto [again, added] = set.Insert(20);
  EXPECT_FALSE(added);
  EXPECT_EQ(*again, 20);
  EXPECT_EQ(set.size(), 2u);
}

TEST(SetWithSmartIterators, ErasingAMissingKeyChangesNothing) {
  IntSet set;
  set.Insert(1);
  EXPECT_TRUE(set.Erase(5).AtEnd());
  EXPECT_EQ(set.size(), 1u);
  EXPECT_TRUE(set.LowerBound(0) == set.begin());
  EXPECT_TRUE(set.LowerBound(2).AtEnd());
}

TEST(SetWithSmartIterators, AssignmentMovesAnIteratorBetweenSets) {
  IntSet a;
  IntSet b;
  a.Insert(1);
  b.Insert(2);
  {
    // The inner scope destroys both iterators before the sets go, which the check in the sets'
    // destructors depends on.
    auto it = a.begin();
    auto onB = b.begin();
    it = onB;
    EXPECT_EQ(*it, 2);
    b.Erase(2);
    EXPECT_TRUE(it.AtEnd()) << "it now follows b's keys";
    a.Erase(1);  // walks a's list, which no longer holds it
  }
  // Both sets' destructors check that their lists are empty.
}

}  // namespace
