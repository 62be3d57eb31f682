// The fixed English word sets: their sizes, a few known members and how each is compared.
#include "english/EnglishWordSets.h"

#include <gtest/gtest.h>

TEST(EnglishWordSetsTest, ListsHoldTheirWords) {
  EXPECT_EQ(Abbreviations().size(), 43u);
  EXPECT_EQ(Abbreviations().front(), u"no");
  EXPECT_EQ(Abbreviations().back(), u"Su");
  EXPECT_EQ(Titles().size(), 7u);
  EXPECT_EQ(CompanySuffixes().size(), 6u);
  EXPECT_EQ(CompanyContinuations().size(), 5u);
  EXPECT_EQ(BulletTexts().size(), 2u);
  EXPECT_EQ(HeadingWords().size(), 13u);
  EXPECT_EQ(HeadingWords().back(), u"vol");
  EXPECT_EQ(ContractionTails().size(), 7u);
}

TEST(EnglishWordSetsTest, ComparisonsFollowEachSet) {
  // Abbreviations, heading words and contraction tails ignore ASCII case.
  EXPECT_TRUE(IsAbbreviation(u"FIG"));
  EXPECT_TRUE(IsAbbreviation(u"a.d"));
  EXPECT_TRUE(IsAbbreviation(u"sept"));
  EXPECT_FALSE(IsAbbreviation(u"figure"));
  EXPECT_TRUE(IsHeadingWordText(u"Chapter"));
  EXPECT_TRUE(IsContractionTail(u"LL"));
  EXPECT_FALSE(IsContractionTail(u"st"));
  // Titles, company words and bullets are exact.
  EXPECT_TRUE(IsTitle(u"Mr"));
  EXPECT_FALSE(IsTitle(u"MR"));
  EXPECT_TRUE(IsTitle(u"v"));
  EXPECT_TRUE(IsCompanySuffix(u"Corp"));
  EXPECT_FALSE(IsCompanySuffix(u"inc"));
  EXPECT_TRUE(IsCompanyContinuation(u"Vice"));
  EXPECT_FALSE(IsCompanyContinuation(u"vice"));
  EXPECT_TRUE(IsBulletText(u"\u2022"));
  EXPECT_TRUE(IsBulletText(u"\u00B7"));
  EXPECT_FALSE(IsBulletText(u"-"));
}
