// The lookup dictionary of the English stages: the job's dictionaries wrapped for inflected and
// differently cased forms and answered as one, word lists included.
#include "dictionary/composite/MakeCompositeLookupDictionary.h"

#include <gtest/gtest.h>

#include <vector>

#include "dictionary/lookups/AlmightyIdiomInterface_.h"
#include "dictionary/CompiledDictionaryFixture.h"
#include "support/TempDirectory.h"
#include "support/TestEntryBuilder.h"

TEST(CompositeLookupDictionaryTest, WrapsEveryMemberAndJudgesWordsByAllOfThem) {
  TempDirectory directory;
  const Dictionary_EX system = OpenCompiledSource(directory,
                                                  "dictionary-number 1\n"
                                                  "idiom period \"e.g.\" 3\n"
                                                  "entry toy\n  pos N codes=SSSC1101110M0__,000000000000000\n"
                                                  "entry etc.\n  pos ADV\n");
  const Dictionary_EX technical = OpenCompiledSource(directory,
                                                     "dictionary-number 100\n"
                                                     "entry mr.\n  pos N no-end\n");
  const Dictionary_EX lookup = MakeCompositeLookupDictionary({system, technical});

  // The members are wrapped: an inflected form finds its entry.
  EXPECT_EQ(HeadwordsOf(lookup.Lookup("toys")), std::vector<std::string>{"toys"});
  // Each list answers for a word that any member lists, in any case the rewriting allows.
  ASSERT_NE(lookup.GetCannotEndSentInterface(), nullptr);
  EXPECT_TRUE(lookup.GetCannotEndSentInterface()->IsListed("Mr."));
  EXPECT_FALSE(lookup.GetCannotEndSentInterface()->IsListed("etc."));
  ASSERT_NE(lookup.GetCanUseUpPeriodInterface(), nullptr);
  EXPECT_TRUE(lookup.GetCanUseUpPeriodInterface()->IsListed("etc."));
  EXPECT_TRUE(lookup.GetCanUseUpPeriodInterface()->IsListed("Mr."));
  // Idioms come from the member that has them.
  AlmightyIdiomInterface_* idioms = lookup.GetAlmightyIdiomInterface();
  ASSERT_NE(idioms, nullptr);
  EXPECT_EQ(idioms->GetIdioms(0), (std::vector<AlmightyIdiom>{{"e.g.", 3}}));
}

TEST(CompositeLookupDictionaryTest, WithoutDictionariesNoListIsOffered) {
  const Dictionary_EX lookup = MakeCompositeLookupDictionary({});
  EXPECT_TRUE(lookup.Lookup("toy").AtEnd());
  EXPECT_EQ(lookup.GetAlmightyIdiomInterface(), nullptr);
  EXPECT_EQ(lookup.GetCannotBeginSentInterface(), nullptr);
  EXPECT_EQ(lookup.GetLowerCaseWordsInterface(), nullptr);
}
