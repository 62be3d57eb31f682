// Dictionary preference scores: built from a job's dictionary list, normalised by Finish.
#include "translator/DictionaryScoreTable.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "TestDictionaries.h"
#include "core/records/DecorePrefs.h"
#include "translator/BasicTranslator.h"

namespace {

// Builds the finished table for the given dictionary numbers. Their order matters, because within
// a class an earlier number gets the lower score.
DictionaryScoreTable ScoresOf(std::initializer_list<uint16_t> numbers) {
  DecorePrefs prefs;
  prefs.dictionaries = NumberedDictionaries(numbers);
  return BasicTranslator::BuildDictionaryScores(prefs);
}

TEST(DictionaryScoreTable, BuildAndFinishOverDictionaryLists) {
  struct Case {
    const char* what;
    std::vector<uint16_t> numbers;
    std::map<uint16_t, double> finished;
    double spread;
  };
  // Finish shifts the scores so that the lowest raw one becomes 0, and the spread is then the
  // highest: in the first row 3.01 - 1.00 = 2.01. In the second, system dictionary 1 has raw score
  // 2.0, so 32767 becomes 32765. In the duplicate row the second 10005 still uses up a step, so
  // 10006 starts from 1.02 and ends at 0.02.
  const Case cases[] = {
      // Raw scores 1.00, 1.01 (user), 2.0 (system), 3.00, 3.01 (technical), whatever the order
      // of the classes among each other.
      {"user, system and technical",
       {500, 10001, 5, 10002, 501},
       {{10001, 0.0}, {10002, 0.01}, {5, 1.0}, {500, 2.0}, {501, 2.01}},
       2.01},
      {"the sentence dictionaries score 32767",
       {30002, 30003, 1},
       {{1, 0.0}, {30002, 32765.0}, {30003, 32765.0}},
       32765.0},
      {"system then user", {1, 10000}, {{10000, 0.0}, {1, 1.0}}, 1.0},
      {"unclassified numbers score like system ones", {0, 998, 9999, 10000},
       {{10000, 0.0}, {0, 1.0}, {998, 1.0}, {9999, 1.0}}, 1.0},
      {"a number listed twice keeps its first score and still counts",
       {10005, 10005, 10006},
       {{10005, 0.0}, {10006, 0.02}},
       0.02},
      {"empty list", {}, {}, -65535.0},
  };
  // The loop fills the preferences itself because ScoresOf takes an initializer_list, which cannot
  // be made from a vector at run time.
  for (const Case& c : cases) {
    DecorePrefs prefs;
    for (uint16_t number : c.numbers) {
      auto one = NumberedDictionaries({number});
      prefs.dictionaries.push_back(one[0]);
    }
    const DictionaryScoreTable table = BasicTranslator::BuildDictionaryScores(prefs);
    EXPECT_TRUE(table.IsFinished()) << c.what;
    // The loop below looks up expected numbers only, so a surplus entry in the table would show up
    // just here.
    ASSERT_EQ(table.Scores().size(), c.finished.size()) << c.what;
    for (const auto& [number, score] : c.finished) {
      EXPECT_NEAR(table.Scores().at(number), score, 1e-9) << c.what << ": " << number;
    }
    EXPECT_NEAR(table.Spread(), c.spread, 1e-9) << c.what;
    // Neither 30001 nor 32767 is in a list above, so both get one more than the spread: 3.01 in
    // the first row, and -65534 for the empty list.
    EXPECT_NEAR(table.Score(30001), c.spread + 1.0, 1e-9) << c.what;
    EXPECT_NEAR(table.Score(32767), c.spread + 1.0, 1e-9) << c.what;
  }
}

TEST(DictionaryScoreTable, RawScoresBeforeFinishFollowListOrderWithinAClass) {
  DictionaryScoreTable table;
  // The same sums BuildDictionaryScores makes, in double arithmetic.
  table.Insert(10001, 1.0 + 0.01 * 0);
  table.Insert(10002, 1.0 + 0.01 * 1);
  // A second insert for the same number must leave the first score, 1.0, in place.
  table.Insert(10001, 9.0);
  EXPECT_FALSE(table.IsFinished());
  EXPECT_EQ(table.Spread(), DictionaryScoreTable::kUnfinishedSpread);
  // Until Finish runs the lowest score is still 1.0, not 0. The comparison is exact, so the sum
  // for 10002 has to be the same double as the literal 1.01.
  EXPECT_EQ(table.Scores(), (std::map<uint16_t, double>{{10001, 1.0}, {10002, 1.01}}));
}

TEST(DictionaryScoreTable, TheTemporaryRangeScoresAboveEverythingWhateverIsStored) {
  const DictionaryScoreTable table = ScoresOf({30002, 10000});
  // The raw scores are 32767 for 30002 and 1.0 for the user dictionary 10000, so the stored value
  // is 32767 - 1 = 32766, which is also the spread. Score then answers 32767 for 30002 without
  // using that entry.
  EXPECT_EQ(table.Scores().at(30002), 32766.0);
  EXPECT_EQ(table.Score(30002), 32767.0) << "spread + 1, not the stored score";
  EXPECT_EQ(table.Score(30000), 32767.0) << "an unlisted number counts as least preferred";
  EXPECT_EQ(table.Score(10000), 0.0);
}

}  // namespace
