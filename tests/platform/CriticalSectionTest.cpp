// The recursive critical section, its holder and the scope that leaves it for a while.
#include "platform/CriticalSection.h"

#include <gtest/gtest.h>

#include <latch>
#include <stdexcept>
#include <thread>

using namespace platform;

namespace {

// Whether another thread could take the section right now.
bool OtherThreadGetsIn(CriticalSection& section) {
  bool entered = false;
  // The attempt needs its own thread, since the owner's TryEnter would simply nest. join() makes
  // the plain bool readable afterwards.
  std::thread other([&] {
    entered = section.TryEnter();
    if (entered) section.Leave();
  });
  other.join();
  return entered;
}

}  // namespace

TEST(CriticalSection, OwnerReentersOthersWait) {
  CriticalSection section;
  {
    CriticalSectionHolder outer(section);
    CriticalSectionHolder inner(section);  // the owner may enter again
    EXPECT_TRUE(section.HeldByThisThread());
    EXPECT_FALSE(OtherThreadGetsIn(section));
  }
  EXPECT_FALSE(section.HeldByThisThread());
  EXPECT_TRUE(OtherThreadGetsIn(section));
}

TEST(CriticalSection, SetAsideLeavesEveryDepthAndEntersAsDeeplyAgain) {
  CriticalSection section;
  CriticalSectionHolder outer(section);
  {
    CriticalSectionHolder inner(section);
    {
      // The section is held twice here. Leaving only one level would still keep the other thread
      // out.
      const CriticalSectionSetAside aside(section);
      EXPECT_FALSE(section.HeldByThisThread());
      EXPECT_TRUE(OtherThreadGetsIn(section));
    }
    EXPECT_TRUE(section.HeldByThisThread());
    EXPECT_FALSE(OtherThreadGetsIn(section));
  }
  // Back at the outer depth: one level is still held.
  EXPECT_TRUE(section.HeldByThisThread());
  // Proves the depth was restored exactly: had only one level been entered again, the inner
  // holder's exit would have freed the section.
  EXPECT_FALSE(OtherThreadGetsIn(section));
}

TEST(CriticalSection, SetAsideEntersAgainWhenAnExceptionPasses) {
  CriticalSection section;
  CriticalSectionHolder holder(section);
  // Unwinding destroys aside before the handler runs, so the section is held again by the time it
  // is checked. The outer holder then has a level to leave.
  try {
    const CriticalSectionSetAside aside(section);
    throw std::runtime_error("client failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(section.HeldByThisThread());
  EXPECT_FALSE(OtherThreadGetsIn(section));
}

TEST(CriticalSection, SetAsideLeavesAloneALockOfAnotherThread) {
  CriticalSection section;
  // The first latch waits until the owner has the section, the second keeps it there until the
  // checks are done.
  std::latch held(1);
  std::latch checked(1);
  std::thread owner([&] {
    const CriticalSectionHolder holder(section);
    held.count_down();
    checked.wait();
  });
  held.wait();
  {
    // This thread holds no level, so there is nothing to leave and nothing to enter again.
    // Entering at the scope's end would block, as the owner waits for checked.
    const CriticalSectionSetAside aside(section);
    EXPECT_FALSE(section.HeldByThisThread());
    EXPECT_FALSE(section.TryEnter());
  }
  EXPECT_FALSE(section.TryEnter()) << "the owner still holds it";
  checked.count_down();
  owner.join();
  EXPECT_TRUE(OtherThreadGetsIn(section));
}
