// The special-word lookups made by capability name, over a temporary dictionary.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/model/CapabilityNames.h"
#include "core/model/WordListInterfaces.h"
#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"
#include "dictionary/lookups/WordListLookupFactory.h"
#include "dictionary/lookups/WordListLookups.h"
#include "support/TestEntryBuilder.h"

namespace {

// Asks the lookup factory for a lookup by capability name and checks its yes or no for single
// words. Word adds entries to dictionary_, and IsListed makes a fresh lookup from the
// representation that dictionary_ holds at that moment, so entries must be added before the
// question that needs them. Both helpers share that one dictionary within a test, and a headword
// added early can still affect a later question.
class SpecialWordLookupByName : public ::testing::Test {
 protected:
  // A listed-word question over the dictionary, as its owner would hand it out.
  template <class Interface>
  bool IsListed(const char* name, const char* word) {
    std::unique_ptr<DictionaryInterface_> lookup =
        MakeSpecialWordLookup(name, dictionary_.GetRep());
    // The cast gives null both when the factory returned no lookup and when the lookup lacks this
    // interface, so one check covers both cases.
    auto* typed = dynamic_cast<Interface*>(lookup.get());
    EXPECT_NE(typed, nullptr) << name;
    // EXPECT_NE records a failure but does not return, so the pointer must be tested again before
    // the call.
    return typed != nullptr && typed->IsListed(word);
  }

  TestEntryBuilder Word(const std::string& headword, const char* symbol = "N") {
    TestEntryBuilder builder(dictionary_, headword);
    builder.FinePOS(symbol);
    return builder;
  }

  // Takes the symbol as a number, which lets a test use values such as 15001 or -3 in place of a
  // symbol name.
  TestEntryBuilder Word(const std::string& headword, int16_t symbol) {
    TestEntryBuilder builder(dictionary_, headword);
    builder.FinePOS(symbol);
    return builder;
  }

  Dictionary_EX dictionary_ = MakeTemporaryDictionary();
};

TEST_F(SpecialWordLookupByName, ALowerCaseWordIsJudgedOnlyByLowerCaseEntries) {
  // "Etc" cannot begin a sentence; "etc" can.
  TestEntryBuilder capital = Word("Etc");
  // The flag belongs to one fine part of speech, chosen by its index in the entry. "etc" gets no
  // flag.
  capital.Entry().GetRep()->SetCannotBeginSent(capital.CurrentFinePOS().GetIndex(), true);
  Word("etc");
  EXPECT_TRUE(IsListed<CannotBeginSentInterface_>(kCannotBeginSentInterfaceName, "Etc"));
  EXPECT_TRUE(IsListed<CannotBeginSentInterface_>(kCannotBeginSentInterfaceName, "ETC"));
  EXPECT_FALSE(IsListed<CannotBeginSentInterface_>(kCannotBeginSentInterfaceName, "etc"));
  // A null word is answered with false.
  EXPECT_FALSE(IsListed<CannotBeginSentInterface_>(kCannotBeginSentInterfaceName, nullptr));

  // A flag on any fine part of speech of the entry counts.
  TestEntryBuilder so = Word("so", "ADV");
  // This makes CONJ the current fine part of speech, so the flags below go on the second reading
  // and ADV stays without them.
  so.FinePOS("CONJ");
  so.Entry().GetRep()->SetCannotEndSent(so.CurrentFinePOS().GetIndex(), true);
  so.Entry().GetRep()->SetCannotBeginAndEndSent(so.CurrentFinePOS().GetIndex(), true);
  EXPECT_TRUE(IsListed<CannotEndSentInterface_>(kCannotEndSentInterfaceName, "so"));
  EXPECT_TRUE(IsListed<CannotBeginAndEndSentInterface_>(kCannotBeginAndEndSentInterfaceName, "So"));
  EXPECT_FALSE(IsListed<CannotEndSentInterface_>(kCannotEndSentInterfaceName, "etc"));
}

TEST_F(SpecialWordLookupByName, PeriodsAndSpacesInHeadwords) {
  const struct {
    const char* headword;
    bool usesUpPeriod;
    bool singleWordWithPeriods;
  } cases[] = {
      {"etc.", true, true},
      {"e.g. x", true, false},  // the first period comes before the first space
      {"a b.", false, false},   // the first space comes first
      {" .", false, true},      // all but one character are leading spaces
      {"  a.b", false, true},   // no space after the leading ones
      {"ab", false, false},     // no period
  };
  for (const auto& c : cases) {
    // A new dictionary per case keeps earlier headwords from influencing the answer. It must be
    // replaced before Word adds the headword.
    dictionary_ = MakeTemporaryDictionary();
    Word(c.headword);
    EXPECT_EQ(IsListed<CanUseUpPeriodInterface_>(kCanUseUpPeriodInterfaceName, c.headword),
              c.usesUpPeriod)
        << c.headword;
    EXPECT_EQ(IsListed<SingleWordsWithPeriodsInterface_>(kSingleWordsWithPeriodsInterfaceName,
                                                         c.headword),
              c.singleWordWithPeriods)
        << c.headword;
  }
}

TEST_F(SpecialWordLookupByName, LowerCaseWordsAndGrammaticalForms) {
  Word("Bill");
  EXPECT_FALSE(IsListed<LowerCaseWordsInterface_>(kLowerCaseWordsInterfaceName, "bill"));
  Word("bill");
  EXPECT_TRUE(IsListed<LowerCaseWordsInterface_>(kLowerCaseWordsInterfaceName, "BILL"));

  // One grammatical reading is enough: the noun reading beside ART does not spoil the answer.
  TestEntryBuilder the = Word("the", "N");
  the.FinePOS("ART");
  EXPECT_TRUE(IsListed<GrammaticalFormWordsInterface_>(kGrammaticalFormWordsInterfaceName, "The"));
  Word("in", "PREP");
  EXPECT_TRUE(IsListed<GrammaticalFormWordsInterface_>(kGrammaticalFormWordsInterfaceName, "in"));
  EXPECT_FALSE(
      IsListed<GrammaticalFormWordsInterface_>(kGrammaticalFormWordsInterfaceName, "bill"));
  Word("odd", int16_t{15001});  // an anonymous symbol never matches
  Word("odd", int16_t{-3});
  EXPECT_FALSE(IsListed<GrammaticalFormWordsInterface_>(kGrammaticalFormWordsInterfaceName, "odd"));

  // The factory answers this name with null, so a caller has to test the result before using it.
  EXPECT_EQ(MakeSpecialWordLookup(kAlmightyIdiomInterfaceName, dictionary_.GetRep()), nullptr);
}

}  // namespace
