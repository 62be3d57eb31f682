// Copy-on-write iterator handles and the general-purpose iterator representations.
#include "core/handles/ForwardIterator.h"

#include <gtest/gtest.h>

#include <list>
#include <optional>
#include <vector>

#include "core/handles/BidirectionalIterator.h"
#include "core/handles/EmptyForwardIteratorRep_.h"
#include "core/handles/IteratorAtEnd.h"
#include "core/handles/SingleEltForwardIteratorRep_.h"
#include "core/handles/VectorByValueForwardIteratorRep_.h"
#include "support/SpyRep.h"

namespace {

using ListRep = VectorByValueForwardIteratorRep_<int, std::list<int>>;

// Checks that copied iterator handles share one counted representation until a shared handle
// moves, when that handle takes a clone and moves it instead. Handles are built over list,
// single-element, empty and bidirectional representations; copying raises the use count, and
// Advance, Retreat or MakeUnique on a shared handle splits the group. Representation pointers and
// use counts show whether a clone was made, and the destruction counter given to a SpyRep shows
// when the last holder let go. The remaining tests cover equality between representations, reading
// at the end, and a clone function stored in the handle.
ForwardIterator<int> ListIterator(std::list<int> items) {
  return ForwardIterator<int>(new ListRep(items));
}

TEST(ForwardIterator, AdvancingACopyLeavesTheOriginalWhereItWas) {
  ForwardIterator<int> original = ListIterator({1, 2, 3});
  // Copying clones nothing: both handles point at the same representation and its count goes from
  // 1 to 2.
  ForwardIterator<int> copy(original);
  EXPECT_EQ(original.GetUseCount(), 2u);
  EXPECT_EQ(copy.GetRep(), original.GetRep());

  // The count is 2 here, so the copy must clone before it moves. It leaves the shared
  // representation (2 to 1) and steps its own clone from 1 to 2, while the original still reads 1.
  copy.Advance();
  EXPECT_EQ(original.Current(), 1);
  EXPECT_EQ(copy.Current(), 2);
  EXPECT_NE(copy.GetRep(), original.GetRep());
  EXPECT_EQ(original.GetUseCount(), 1u);
  EXPECT_EQ(copy.GetUseCount(), 1u);

  // Now unique, the original moves in place.
  auto* rep = original.GetRep();
  // With a count of 1 there is nobody to protect, so the pointer must stay the same; a changed
  // pointer would mean a needless clone.
  original.Advance();
  EXPECT_EQ(original.GetRep(), rep);
  EXPECT_EQ(original.Current(), 2);
}

TEST(ForwardIterator, WalksEveryElementInOrder) {
  std::vector<int> seen;
  for (ForwardIterator<int> it = ListIterator({4, 5, 6}); !it.AtEnd(); it.Advance()) {
    seen.push_back(it.Current());
  }
  EXPECT_EQ(seen, (std::vector<int>{4, 5, 6}));
}

TEST(ForwardIterator, ResetToTheHeldRepresentationChangesNothing) {
  ForwardIterator<int> it = ListIterator({1});
  ForwardIterator<int> sharer(it);
  // The second holder fixes the expected count at 2, so a reference lost or added by resetting to
  // the held pointer would show up in the count.
  it.Reset(it.GetRep());
  EXPECT_EQ(it.GetUseCount(), 2u);
  EXPECT_EQ(sharer.GetRep(), it.GetRep());
}

TEST(ForwardIterator, ResetOfASharedHandleLeavesTheOtherItsRepresentation) {
  int destroyed = 0;
  using SingleRep = SingleEltForwardIteratorRep_<SpyHandle>;
  // The spy element reports its destruction through the counter, which makes the lifetime of the
  // representation holding it visible from outside.
  ForwardIterator<SpyHandle> it(new SingleRep(SpyHandle(new SpyRep(&destroyed))));
  ForwardIterator<SpyHandle> sharer(it);

  // Reset takes over a fresh representation with a count of 1 and gives up one share of the old
  // one. The sharer still holds that one, so the element survives and destroyed stays 0.
  it.Reset(new EmptyForwardIteratorRep_<SpyHandle>);
  EXPECT_EQ(it.GetUseCount(), 1u);
  EXPECT_EQ(sharer.GetUseCount(), 1u);
  EXPECT_TRUE(it.AtEnd());
  EXPECT_FALSE(sharer.AtEnd());
  EXPECT_EQ(destroyed, 0);

  // The last holder resets: the old representation (and the element it held) goes.
  sharer.Reset(new EmptyForwardIteratorRep_<SpyHandle>);
  EXPECT_EQ(destroyed, 1);
}

TEST(ForwardIterator, AssignmentDropsTheOldGroupAndJoinsTheNew) {
  int destroyed = 0;
  using SingleRep = SingleEltForwardIteratorRep_<SpyHandle>;
  ForwardIterator<SpyHandle> it(new SingleRep(SpyHandle(new SpyRep(&destroyed))));
  ForwardIterator<SpyHandle> other(new EmptyForwardIteratorRep_<SpyHandle>);

  // The handle is the sole holder here, so releasing the old representation before noticing that
  // it is also the new one would destroy it.
  it = it;
  EXPECT_EQ(it.GetUseCount(), 1u);
  EXPECT_EQ(destroyed, 0);

  // This drops the last reference to the single-element representation, so its element dies at
  // once (destroyed becomes 1), and both handles now share the empty one with a count of 2.
  it = other;
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(other.GetUseCount(), 2u);
  EXPECT_EQ(it.GetRep(), other.GetRep());
}

TEST(ForwardIterator, ElementsOutliveTheIterator) {
  int destroyed = 0;
  // The raw pointer is kept just to read the count. It stays valid while some handle holds the
  // element, so it is not used after element.reset().
  auto* rep = new SpyRep(&destroyed);
  std::optional<SpyHandle> element;
  {
    ForwardIterator<SpyHandle> it(
        new SingleEltForwardIteratorRep_<SpyHandle>(SpyHandle(rep)));
    // The element now has two holders: the iterator's representation and this optional. When the
    // block ends, the iterator's share goes and the count falls from 2 to 1.
    element.emplace(it.Current());
    EXPECT_EQ(rep->GetUseCount(), 2);
  }
  EXPECT_EQ(rep->GetUseCount(), 1);
  element.reset();
  EXPECT_EQ(destroyed, 1);
}

TEST(SingleEltForwardIteratorRep, YieldsItsElementOnce) {
  ForwardIterator<int> it(new SingleEltForwardIteratorRep_<int>(42));
  ASSERT_FALSE(it.AtEnd());
  EXPECT_EQ(it.Current(), 42);
  it.Advance();
  EXPECT_TRUE(it.AtEnd());

  ForwardIterator<int> clone(it);
  // MakeUnique separates the clone without moving it, so this shows that the finished state is
  // carried over and a clone does not offer the element again.
  clone.MakeUnique();
  EXPECT_NE(clone.GetRep(), it.GetRep());
  EXPECT_TRUE(clone.AtEnd());
}

TEST(IteratorReps, EqualityFollowsTheRepresentationClass) {
  ForwardIterator<int> empty(new EmptyForwardIteratorRep_<int>);
  ForwardIterator<int> otherEmpty(new EmptyForwardIteratorRep_<int>);
  ForwardIterator<int> single(new SingleEltForwardIteratorRep_<int>(1));
  ForwardIterator<int> otherSingle(new SingleEltForwardIteratorRep_<int>(2));
  ForwardIterator<int> list = ListIterator({1, 2});

  EXPECT_TRUE(empty == otherEmpty);
  EXPECT_FALSE(empty == single);
  EXPECT_FALSE(single == empty);
  EXPECT_TRUE(single == otherSingle) << "elements are not compared, only the done flags";
  // One iterator is now done and the other is not, so they differ. Once the second has advanced
  // too they are equal again, although they hold 1 and 2.
  otherSingle.Advance();
  EXPECT_FALSE(single == otherSingle);
  single.Advance();
  EXPECT_TRUE(single == otherSingle);

  // A list iterator equals only itself: every representation owns its own list.
  ForwardIterator<int> sharer(list);
  EXPECT_TRUE(list == sharer);
  ForwardIterator<int> clone(list);
  // The clone has the same numbers at the same position, yet it compares unequal because it is a
  // separate representation.
  clone.MakeUnique();
  EXPECT_FALSE(list == clone);
  EXPECT_FALSE(list == empty);
}

TEST(VectorByValueForwardIteratorRep, CloneStandsAtTheSameIndexOfItsOwnCopy) {
  std::list<int> source{10, 20, 30, 40};
  ForwardIterator<int> it(new ListRep(source));
  it.Advance();
  it.Advance();
  source.clear();  // the representation copied the list

  ForwardIterator<int> clone(it);
  // Two advances put the iterator at index 2, value 30. The clone has to find that index again in
  // its own copy of the list, then moves on to 40 without disturbing the first iterator.
  clone.MakeUnique();
  EXPECT_EQ(clone.Current(), 30);
  clone.Advance();
  EXPECT_EQ(clone.Current(), 40);
  EXPECT_EQ(it.Current(), 30);
}

TEST(IteratorReps, ReadingPastTheEndThrows) {
  ForwardIterator<int> empty(new EmptyForwardIteratorRep_<int>);
  EXPECT_TRUE(empty.AtEnd());
  EXPECT_THROW(empty.Current(), IteratorAtEnd);
  empty.Advance();  // nothing to do, and nothing breaks
  EXPECT_TRUE(empty.AtEnd());

  ForwardIterator<int> list = ListIterator({1});
  list.Advance();
  EXPECT_TRUE(list.AtEnd());
  EXPECT_THROW(list.Current(), IteratorAtEnd);
  // A further step at the end must leave the iterator at the end, not run beyond it.
  list.Advance();
  EXPECT_TRUE(list.AtEnd());

  ForwardIterator<int> none = ListIterator({});
  EXPECT_TRUE(none.AtEnd());
}

// Rule sets and acceptors store a clone function of their own; the handle must use it.
int customClones = 0;
// Has the signature of a stored clone function. It hands the work to the representation's own
// Clone and counts the call, so the test can tell that the handle went through it.
ForwardIteratorRep_<int>* CountingClone(ForwardIteratorRep_<int>* rep) {
  ++customClones;
  return rep->Clone();
}

TEST(ForwardIterator, MakeUniqueUsesTheStoredCloneFunction) {
  // The counter is a global of this file, so it is cleared first to keep repeated runs of the test
  // independent.
  customClones = 0;
  ForwardIterator<int> it(&CountingClone, new ListRep({1, 2}));
  ForwardIterator<int> copy(it);
  // Two holders mean one clone through the stored function. That leaves the copy as the sole
  // holder of the first representation, so its own Advance below adds no second call.
  it.Advance();
  EXPECT_EQ(customClones, 1);
  copy.Advance();  // alone by now
  EXPECT_EQ(customClones, 1);
  EXPECT_EQ(it.Current(), 2);
  EXPECT_EQ(copy.Current(), 2);
}

// A bidirectional representation over a private vector, as dictionaries walk their entries.
class VectorBidirectionalRep : public BidirectionalIteratorRep_<int> {
public:
  // The position may run from 0 to items.size(); the latter stands for the end, where there is no
  // current element.
  VectorBidirectionalRep(std::vector<int> items, std::size_t position)
      : items_(std::move(items)), position_(position) {}
  // Copies both the numbers and the position, so a handle that splits off continues from the same
  // place.
  BidirectionalIteratorRep_* Clone() override { return new VectorBidirectionalRep(items_, position_); }
  int Current() override { return items_.at(position_); }
  void Advance() override { ++position_; }
  // Needs a position above 0: the type is unsigned, and a step back from 0 would wrap to a huge
  // value.
  void Retreat() override { --position_; }
  bool Equals(const BidirectionalIteratorRep_& other) override {
    // The pointer form of dynamic_cast gives null for another class, which makes such iterators
    // unequal instead of throwing. Between two of this class the position alone decides; the items
    // are not compared.
    auto* same = dynamic_cast<const VectorBidirectionalRep*>(&other);
    return same != nullptr && same->position_ == position_;
  }
  bool AtBegin() override { return position_ == 0; }
  bool AtEnd() override { return position_ == items_.size(); }

private:
  std::vector<int> items_;
  std::size_t position_;
};

TEST(BidirectionalIterator, RetreatingACopyLeavesTheOriginalWhereItWas) {
  BidirectionalIterator<int> original(new VectorBidirectionalRep({1, 2, 3}, 2));
  BidirectionalIterator<int> copy(original);
  // Starting at position 2 (value 3), the shared copy clones and steps back to position 1 (value
  // 2). A second step reaches position 0, the beginning.
  copy.Retreat();
  EXPECT_EQ(original.Current(), 3);
  EXPECT_EQ(copy.Current(), 2);
  EXPECT_FALSE(original == copy);
  copy.Retreat();
  EXPECT_TRUE(copy.AtBegin());
  EXPECT_FALSE(original.AtBegin());
  // Moves from position 2 to 3, which equals the number of items and is therefore the end.
  original.Advance();
  EXPECT_TRUE(original.AtEnd());
}

}  // namespace
