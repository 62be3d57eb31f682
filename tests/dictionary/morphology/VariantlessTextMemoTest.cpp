// The per-thread memo of texts with and without spelling variants. Each test tells a memo of a
// thread of its own made-up answers, so no other test's lookups on the main thread see them.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "dictionary/morphology/VariantlessTextMemo.h"

namespace {

void OnAThreadOfItsOwn(const std::function<void(VariantlessTextMemo&)>& body) {
  std::thread thread([&body] { body(VariantlessTextMemo::Instance()); });
  thread.join();
}

TEST(VariantlessTextMemo, AnswersOnlyForTheTextItWasToldAbout) {
  OnAThreadOfItsOwn([](VariantlessTextMemo& memo) {
    memo.Remember("colours", false);
    memo.Remember("stations", true);
    EXPECT_EQ(memo.Find("colours"), std::optional<bool>(false));
    EXPECT_EQ(memo.Find("stations"), std::optional<bool>(true));
    // Same letters in another order, a prefix, a longer text: never another text's answer.
    for (const char* other : {"sroucol", "colour", "colourss", "station", "Stations"}) {
      EXPECT_EQ(memo.Find(other), std::nullopt) << other;
    }
    // A later answer for the same text replaces the earlier one.
    memo.Remember("colours", true);
    EXPECT_EQ(memo.Find("colours"), std::optional<bool>(true));
  });
}

TEST(VariantlessTextMemo, KeepsNoEmptyOrOverlongText) {
  OnAThreadOfItsOwn([](VariantlessTextMemo& memo) {
    const std::string longest(VariantlessTextMemo::kMaxTextLength, 'a');
    const std::string tooLong(VariantlessTextMemo::kMaxTextLength + 1, 'a');
    memo.Remember(longest, true);
    memo.Remember(tooLong, false);
    memo.Remember("", false);
    EXPECT_EQ(memo.Find(longest), std::optional<bool>(true));
    EXPECT_EQ(memo.Find(tooLong), std::nullopt);
    EXPECT_EQ(memo.Find(""), std::nullopt);
  });
}

TEST(VariantlessTextMemo, EveryThreadHasItsOwn) {
  OnAThreadOfItsOwn([](VariantlessTextMemo& memo) {
    memo.Remember("theatres", false);
    std::optional<bool> seenElsewhere = true;
    std::thread other(
        [&seenElsewhere] { seenElsewhere = VariantlessTextMemo::Instance().Find("theatres"); });
    other.join();
    EXPECT_EQ(seenElsewhere, std::nullopt);
    EXPECT_EQ(memo.Find("theatres"), std::optional<bool>(false));
  });
}

}  // namespace
