// Display rules over the fine parts of speech of dictionary entries.
#include "browsing/FinePOSDisplay.h"

#include "support/TestEntryBuilder.h"

#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"

#include <gtest/gtest.h>

namespace {

using Texts = std::vector<std::u16string>;

// Checks how the forms of a base fine part of speech are found by inflection name and turned into
// display text. Each test adds the base entry to a temporary dictionary first and keeps its
// CurrentFinePOS, because the inflected entries added afterwards need it for CFOf. The queries
// then start from that base and reach the other entries through this tie.
TEST(FinePOSDisplayTest, PhrasalVerbFormsByInflectionName) {
  Dictionary_EX dictionary = MakeTemporaryDictionary();
  TestEntryBuilder give(dictionary, "give");
  give.FinePOS("VT07").Codes("xxI", "up_to");
  const FinePOS_EX base = give.CurrentFinePOS();
  TestEntryBuilder gives(dictionary, "gives");
  gives.FinePOS("VT07").Codes("S", "up_to").CFOf(base);
  TestEntryBuilder gave(dictionary, "gave");
  gave.FinePOS("VT07").Codes("x2", "up_to").CFOf(base);

  EXPECT_EQ(FinePOSGrammarCodeName(base), "VT07");
  // The underscore in the particle code is shown as a space, so "give" with "up_to" reads "give up
  // to".
  EXPECT_EQ(FormTextWithParticles(base), u"give up to");
  EXPECT_EQ(InflectionFormTexts(base, u"3rd Person"), (Texts{u"gives up to"}));
  EXPECT_EQ(InflectionFormTexts(base, u"Past"), (Texts{u"gave up to"}));
  EXPECT_EQ(InflectionFormTexts(base, u"Infinitive"), (Texts{u"give up to"}));
  // The base counts as one of its own forms: give, gives and gave make three.
  EXPECT_EQ(InflectedFormsByName(base, u"Match Any Inflection").size(), 3u);
  EXPECT_TRUE(InflectedFormsByName(base, u"Verb Base Form").empty());
}

TEST(FinePOSDisplayTest, AHiddenFormIsListedUnderNoName) {
  Dictionary_EX dictionary = MakeTemporaryDictionary();
  TestEntryBuilder dream(dictionary, "dream");
  dream.FinePOS("VI01").Codes("xxI");
  const FinePOS_EX base = dream.CurrentFinePOS();
  TestEntryBuilder dreamt(dictionary, "dreamt");
  dreamt.FinePOS("VI01").Codes("x2").CFOf(base);
  TestEntryBuilder dreamed(dictionary, "dreamed");
  dreamed.FinePOS("VI01").Codes("x2").CFOf(base);
  // Hiding goes by the index of the fine part of speech within its entry. The form stays tied to
  // the base, so only the hidden mark can keep "dreamt" out of the lists below.
  dreamt.Entry().GetRep()->SetHidden(dreamt.CurrentFinePOS().GetIndex(), true);

  EXPECT_EQ(InflectionFormTexts(base, u"Past"), (Texts{u"dreamed"}));
  EXPECT_EQ(InflectionFormTexts(base, u"Match Any Inflection"), (Texts{u"dream", u"dreamed"}));
}

TEST(FinePOSDisplayTest, NounFormsCarryNoParticles) {
  Dictionary_EX dictionary = MakeTemporaryDictionary();
  TestEntryBuilder house(dictionary, "house_boat");
  house.FinePOS("N").Codes("", "of");
  const FinePOS_EX base = house.CurrentFinePOS();
  TestEntryBuilder houses(dictionary, "house_boats");
  houses.FinePOS("N").Codes("P", "of").CFOf(base);

  // Although the code "of" is set, it isn't appended, and the underscore belonging to the word
  // itself is kept.
  EXPECT_EQ(InflectionFormTexts(base, u"Singular"), (Texts{u"house_boat"}));
  EXPECT_EQ(InflectionFormTexts(base, u"Plural"), (Texts{u"house_boats"}));
}

}  // namespace
