// Counting rules of the value handles over shared representations.
#include "core/handles/SharedRepHandle.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>
#include <type_traits>
#include <vector>

#include "core/model/Dictionary_EX.h"
#include "core/model/Entry_EX.h"
#include "core/model/FinePOS_EX.h"
#include "core/handles/IndexedRepHandle.h"
#include "core/model/Paraphrase_EX.h"
#include "support/SpyRep.h"

// The dictionary model's handles are declared over representations known only by name here:
// they must still be copyable and assignable, and never empty.
static_assert(std::is_copy_constructible_v<Entry_EX> && std::is_copy_assignable_v<Entry_EX>);
static_assert(std::is_copy_constructible_v<FinePOS_EX> && std::is_copy_assignable_v<FinePOS_EX>);
static_assert(std::is_copy_constructible_v<Paraphrase_EX>);
static_assert(std::is_copy_constructible_v<Dictionary_EX>);
static_assert(!std::is_default_constructible_v<Entry_EX>);
static_assert(!std::is_default_constructible_v<FinePOS_EX>);
static_assert(!std::is_default_constructible_v<Dictionary_EX>);

namespace {

TEST(SharedRepHandle, LastOfTheCopiesDestroysTheRepresentation) {
  int destroyed = 0;
  auto* rep = new SpyRep(&destroyed);
  // The optional lets the test end the handle's life at a chosen point. A new representation has
  // no holders, and this first handle brings its count to 1.
  std::optional<SpyHandle> first(std::in_place, rep);
  EXPECT_EQ(rep->GetUseCount(), 1);

  std::optional<SpyHandle> copy(*first);
  EXPECT_EQ(rep->GetUseCount(), 2);
  EXPECT_EQ(copy->GetRep(), rep);

  first.reset();
  EXPECT_EQ(rep->GetUseCount(), 1);
  EXPECT_EQ(destroyed, 0);

  // The last handle deletes the representation, so from here on the test reads the separate
  // counter and no longer touches rep.
  copy.reset();
  EXPECT_EQ(destroyed, 1);
}

TEST(SharedRepHandle, AssignmentCountsOnlyWhenTheRepresentationChanges) {
  int destroyedA = 0;
  int destroyedB = 0;
  auto* a = new SpyRep(&destroyedA);
  auto* b = new SpyRep(&destroyedB);
  SpyHandle holdsA(a);
  SpyHandle alsoA(holdsA);
  SpyHandle holdsB(b);

  // Two handles hold a, so its count must stay at 2 through this assignment and the next, neither
  // of which changes the representation.
  holdsA = holdsA;  // self-assignment
  EXPECT_EQ(a->GetUseCount(), 2);

  holdsA = alsoA;  // the same representation
  EXPECT_EQ(a->GetUseCount(), 2);
  EXPECT_EQ(b->GetUseCount(), 1);

  // One reference moves across: a falls from 2 to 1 and b rises from 1 to 2.
  alsoA = holdsB;
  EXPECT_EQ(a->GetUseCount(), 1);
  EXPECT_EQ(b->GetUseCount(), 2);

  holdsA = holdsB;  // drops A's last holder
  EXPECT_EQ(destroyedA, 1);
  EXPECT_EQ(b->GetUseCount(), 3);
  EXPECT_EQ(destroyedB, 0);
}

TEST(IndexedRepHandle, WrappingATemporaryHandleAddsOneReference) {
  auto* rep = new SpyRep;
  SpyHandle entry(rep);
  ASSERT_EQ(rep->GetUseCount(), 1);

  // The temporary handle takes a reference and gives it back when the statement ends, so the count
  // rises from 1 to 2, not to 3.
  SpyFinePOS fine(SpyHandle(rep), 7);
  EXPECT_EQ(rep->GetUseCount(), 2);
  EXPECT_EQ(fine.GetIndex(), 7u);

  // The named handle keeps its own reference, so wrapping it adds one more: entry, fine and
  // fromNamed make 3.
  SpyFinePOS fromNamed(entry, 8);
  EXPECT_EQ(rep->GetUseCount(), 3);
}

TEST(IndexedRepHandle, AssignmentAlwaysCopiesTheIndex) {
  auto* rep = new SpyRep;
  auto* other = new SpyRep;
  SpyFinePOS first(rep, 1);
  SpyFinePOS second(rep, 2);
  SpyFinePOS elsewhere(other, 3);

  // Both sides share a representation, so the count stays at 2, but the index must still change
  // from 1 to 2. Skipping the whole assignment for equal representations would leave the old index
  // behind.
  first = second;
  EXPECT_EQ(first.GetIndex(), 2u);
  EXPECT_EQ(rep->GetUseCount(), 2);

  first = first;
  EXPECT_EQ(first.GetIndex(), 2u);
  EXPECT_EQ(rep->GetUseCount(), 2);

  // Here both parts change: second is left as the sole holder of rep, and other gains a holder.
  first = elsewhere;
  EXPECT_EQ(first.GetIndex(), 3u);
  EXPECT_EQ(first.GetRep(), other);
  EXPECT_EQ(rep->GetUseCount(), 1);
  EXPECT_EQ(other->GetUseCount(), 2);
}

// Handles sharing one representation are copied and dropped on many threads at once.
TEST(SharedRepHandle, CopiesOnManyThreadsKeepTheCountExact) {
  int destroyed = 0;
  auto* rep = new SpyRep(&destroyed);
  std::optional<SpyHandle> shared(std::in_place, rep);

  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // The threads share the one handle by reference and only copy from it. Each pass takes two
    // references and drops two, 160000 over the four threads, so a single lost update would leave
    // the count off 1.
    threads.emplace_back([&shared] {
      for (int i = 0; i < 20000; ++i) {
        SpyHandle copy(*shared);
        SpyHandle another(copy);
      }
    });
  }
  // The threads must be finished before the count is read, and before the handle they refer to is
  // reset.
  for (auto& thread : threads) thread.join();

  EXPECT_EQ(rep->GetUseCount(), 1);
  EXPECT_EQ(destroyed, 0);
  shared.reset();
  EXPECT_EQ(destroyed, 1);
}

TEST(DESharedRep, ACopiedRepresentationHasNoHolders) {
  SpyRep original;
  // The count is raised by hand because both objects live on the stack, where a handle must not
  // own them: the last handle would delete its representation.
  original.IncrementUseCount();
  SpyRep copy(original);
  // The count belongs to the object and its holders, not to its content, so the copy starts at 0
  // although the original stands at 1.
  EXPECT_EQ(copy.GetUseCount(), 0);
  original.DecrementUseCount();
}

}  // namespace
