/*
 * Checks which of two readings CompareEntryPreference prefers, and on what ground. The sign names
 * the winner, positive for the first; 1 means that the priority class or a missing partner
 * decided, 2 that the dictionary scores did, and 0 is a tie. Reading builds one side, and Compare
 * hands both over with the score table that SetUp fills before each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"
#include "support/TestEntryBuilder.h"
#include "translator/lexical/EntryPreference.h"

namespace {

// Readings of one priority class in dictionaries of given numbers, scored by a finished table.
class EntryPreferenceTest : public testing::Test {
 protected:
  // Each call makes a dictionary of its own, so the two sides can differ in number while sharing a
  // headword.
  std::unique_ptr<FinePOS_EX> Reading(uint16_t dictionaryNumber, int priority) {
    Dictionary_EX dictionary = MakeTemporaryDictionary();
    dictionary.GetRep()->SetDictionaryNumber(dictionaryNumber);
    dictionaries_.push_back(dictionary);
    TestEntryBuilder entry(dictionary, "word");
    entry.FinePOS("N");
    entry.Entry().GetRep()->SetPriority(entry.CurrentFinePOS().GetIndex(), priority);
    return std::make_unique<FinePOS_EX>(entry.CurrentFinePOS());
  }

  int32_t Compare(std::unique_ptr<FinePOS_EX> a, std::unique_ptr<FinePOS_EX> b,
                  bool honour = true) {
    return CompareEntryPreference(std::move(a), std::move(b), honour, honour, scores_);
  }

  void SetUp() override {
    // 10001 and 10004 tie exactly; 10002 and 10003 tie only once 3.5 is cut to 3.
    scores_.Insert(10001, 1.0);
    scores_.Insert(10002, 3.0);
    scores_.Insert(10003, 3.5);
    scores_.Insert(10004, 1.0);
  }

  DictionaryScoreTable scores_;
  std::vector<Dictionary_EX> dictionaries_;
};

TEST_F(EntryPreferenceTest, MissingReadings) {
  EXPECT_EQ(Compare(nullptr, nullptr), 0);
  EXPECT_EQ(Compare(Reading(10001, 0), nullptr), 1);
  EXPECT_EQ(Compare(nullptr, Reading(10001, 5)), -1);
}

TEST_F(EntryPreferenceTest, ClassesDecideBeforeScores) {
  EXPECT_EQ(Compare(Reading(10002, 5), Reading(10001, 2)), 1);
  EXPECT_EQ(Compare(Reading(10001, 2), Reading(10002, 5)), -1);
  // Two readings of class 0 are not scored: the second wins although the first has the lower
  // score.
  EXPECT_EQ(Compare(Reading(10001, 0), Reading(10002, 0)), -1);
  EXPECT_EQ(Compare(Reading(10001, 4), Reading(10002, 2)), -1);
}

TEST_F(EntryPreferenceTest, EqualClassesCompareTruncatedScores) {
  EXPECT_EQ(Compare(Reading(10002, 5), Reading(10003, 5)), 0);  // 3.0 against 3.5
  EXPECT_EQ(Compare(Reading(10001, 5), Reading(10002, 5)), 2);  // the lower score wins
  EXPECT_EQ(Compare(Reading(10002, 5), Reading(10001, 5)), -2);
  EXPECT_EQ(Compare(Reading(10001, 2), Reading(10004, 2)), 0);
  // Class 2 against class 0 goes to the scores too.
  EXPECT_EQ(Compare(Reading(10001, 2), Reading(10002, 0)), 2);
}

TEST_F(EntryPreferenceTest, UnhonouredClassesCountAsZero) {
  EXPECT_EQ(Compare(Reading(10001, 5), Reading(10002, 5), /*honour=*/false), -1);
  EXPECT_EQ(Compare(Reading(10001, 2), Reading(10002, 0), /*honour=*/false), -1);
  // Only the bit that belongs to each class counts.
  EXPECT_EQ(CompareEntryPreference(Reading(10001, 5), Reading(10002, 2), false, true, scores_), 1);
  // The first flag governs class 2 and the second class 5. Here class 5 falls to zero, so the
  // scores decide, 1 against 3.
  EXPECT_EQ(CompareEntryPreference(Reading(10001, 2), Reading(10002, 5), true, false, scores_), 2);
}

}  // namespace
