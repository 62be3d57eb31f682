// The spelling-variant rule set with its p-value lowering acceptor, and the case-matching rule
// set, driven through a rewriting lookup over temporary dictionaries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/rulesets/CaseMatchingAcceptor_EX_RewriterRuleSetRep.h"
#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"
#include "dictionary/rulesets/Morphology_E_Source_RewriterRuleSetRep.h"
#include "dictionary/rulesets/PValueLoweringEntryAcceptor.h"
#include "dictionary/rulesets/TrivialEntryAcceptor.h"
#include "support/CandidateTexts.h"
#include "support/EntryDump.h"
#include "support/RewriterRuleSetLists.h"
#include "support/RuleSetLookupDriver.h"
#include "support/TestEntryBuilder.h"

namespace {

using Texts = std::vector<std::string>;
using Result = RuleApplicationResult<Entry_EX>;

// Tells the lowering acceptor from others by its dynamic type, since a candidate's text alone does
// not show how entries found for it will be treated.
bool LowersPValues(const Result& result) {
  return dynamic_cast<PValueLoweringEntryAcceptor::PValueLoweringEntryAcceptorRep*>(
             result.acceptor.GetRep()) != nullptr;
}

// The order matters as much as the texts: the text as written comes first and carries a trivial
// acceptor, so its entries keep their p-values, while the variant after it carries the lowering
// one. "my" yields no variant, so two candidates are the whole answer.
TEST(MorphologyRuleSet, OffersTheTextThenEachWordsVariants) {
  RuleSet<Entry_EX> rules = MakeMorphologyRuleSet();
  auto candidates = rules.Apply(MakeInitialResult("my colour"), nullptr);
  ASSERT_FALSE(candidates.AtEnd());
  EXPECT_STREQ(candidates.Current().text, "my colour");
  EXPECT_NE(dynamic_cast<TrivialEntryAcceptor<Entry_EX>::TrivialEntryAcceptorRep*>(
                candidates.Current().acceptor.GetRep()),
            nullptr);
  candidates.Advance();
  ASSERT_FALSE(candidates.AtEnd());
  EXPECT_STREQ(candidates.Current().text, "my color");
  EXPECT_TRUE(LowersPValues(candidates.Current()));
  candidates.Advance();
  EXPECT_TRUE(candidates.AtEnd());

  // Each variant changes one word; the spacing stays as written.
  EXPECT_EQ(CandidateTexts(rules.Apply(MakeInitialResult(" colour  formulae "), nullptr)),
            (Texts{" colour  formulae ", " color  formulae ", " colour  formule ",
                   " colour  formulas "}));
}

TEST(MorphologyRuleSet, DropsVariantsThatMakeTheTextTooLong) {
  RuleSet<Entry_EX> rules = MakeMorphologyRuleSet();
  // The lead is 246 characters with its space. With "traveling" (9) the text has 255 and is still
  // offered itself, but its variant is dropped without ending the iteration in an error.
  const std::string lead = std::string(245, 'x') + " ";
  // "traveling" gives "travelling": 256 characters in all, one too many; "colour" fits.
  EXPECT_EQ(CandidateTexts(rules.Apply(MakeInitialResult(lead + "traveling"), nullptr)),
            Texts{lead + "traveling"});
  // Here 246 + 6 = 252 characters shrink to 251, so the same lead does not stop a variant that
  // fits.
  EXPECT_EQ(CandidateTexts(rules.Apply(MakeInitialResult(lead + "colour"), nullptr)),
            (Texts{lead + "colour", lead + "color"}));
}

TEST(ReplaceWordInText, ReplacesOneWord) {
  const char* text = "big colour box";
  // The two pointers bound a half-open range inside the text: offsets 4 to 9 hold "colour", and
  // offset 10 is the space that must survive.
  EXPECT_EQ(ReplaceWordInText("color", text, text + 4, text + 10), "big color box");
}

TEST(PValueLowering, SaturatesAtTheSmallestPValue) {
  // Lowering subtracts 4096, so 100 becomes -3996. -28672 is the last value that lands exactly on
  // the 16-bit minimum; anything smaller is clamped there instead of wrapping round to a large
  // positive p-value.
  EXPECT_EQ(LowerPValue(100), -3996);
  EXPECT_EQ(LowerPValue(-28672), -32768);
  EXPECT_EQ(LowerPValue(-30000), -32768);
  EXPECT_EQ(LowerPValue(-32768), -32768);
  EXPECT_EQ(LowerPValue(32767), 28671);
}

// Runs lookups through one driver per test, so copies made by an earlier lookup are still in its
// temporary dictionary at the next. Tests may fill the searched dictionary after the driver is
// built. LookUp turns entries into text at once, so later changes to them cannot alter a result
// already taken.
class SpellingLookup : public ::testing::Test {
 protected:
  std::vector<Texts> LookUp(const std::string& word) {
    std::vector<Texts> dumps;
    for (const Entry_EX& entry : driver_.Lookup(word)) dumps.push_back(DumpEntry(entry));
    return dumps;
  }

  // Must stay declared before the driver, which is initialised from it; members are constructed in
  // declaration order.
  Dictionary_EX dictionary_ = MakeTemporaryDictionary();
  RuleSetLookupDriver driver_{dictionary_, RewriterRuleSetsFor(5)};
};

TEST_F(SpellingLookup, AVariantFindsACopyWithLoweredPValues) {
  TestEntryBuilder color(dictionary_, "color");
  color.FinePOS("N").Codes("SSSC1101110M0__").PValues(100, 200).Paraphrase(4).Rendering(0, "color");
  const std::vector<Entry_EX> found = driver_.Lookup("colour");
  ASSERT_EQ(found.size(), 1u);
  // The copy has the found headword, not the word looked up.
  EXPECT_EQ(DumpEntry(found[0]), (Texts{"color", "N SSSC1101110M0__// p=-3996,-3896 [color]"}));
  // Comparing the shared representations proves that the entry handed out lives in the driver's
  // temporary dictionary and not in the searched one.
  EXPECT_TRUE(found[0].GetDictionary().GetSharedRep() == driver_.Temporary().GetSharedRep());
  // The searched dictionary keeps its own values.
  EXPECT_EQ(DumpEntry(color.Entry()), (Texts{"color", "N SSSC1101110M0__// p=100,200 [color]"}));
}

TEST_F(SpellingLookup, PValuesSaturate) {
  TestEntryBuilder color(dictionary_, "color");
  color.FinePOS("N").PValues(-30000, -28000).Paraphrase().Rendering(0, "color");
  // Each p-value is clamped by itself: -30000 - 4096 falls below the minimum and becomes -32768,
  // while -28000 - 4096 = -32096 still fits.
  EXPECT_EQ(LookUp("colour"), (std::vector<Texts>{{"color", "N // p=-32768,-32096 [color]"}}));
}

TEST_F(SpellingLookup, ACFMemberIsCopiedWithACopyOfItsBase) {
  TestEntryBuilder color(dictionary_, "color");
  color.FinePOS("N").Codes("SSSC1101110M0__").PValues(100, 200).Paraphrase().Rendering(0, "color");
  TestEntryBuilder colors(dictionary_, "colors");
  colors.FinePOS("N").Codes("PPPC1100120M0__").PValues(300, 400).CFOf(color.CurrentFinePOS());
  // Only the member is lowered: 300 - 4096 = -3796 and 400 - 4096 = -3696. It has no paraphrases
  // of its own in the dump, just the link to its base.
  const std::vector<Texts> expected = {{"colors", "N PPPC1100120M0__// p=-3796,-3696 base=color"}};
  // Asks the temporary dictionary directly, so no rule set or acceptor takes part in finding the
  // base's copy.
  EXPECT_EQ(LookUp("colours"), expected);
  // The base's copy keeps its p-values and its paraphrases.
  const std::vector<Entry_EX> bases = CollectAll(driver_.Temporary().Lookup("color"));
  ASSERT_EQ(bases.size(), 1u);
  EXPECT_EQ(DumpEntry(bases[0]), (Texts{"color", "N SSSC1101110M0__// p=100,200 [color]"}));

  // Looked up again: neither the member nor the base is copied a second time.
  EXPECT_EQ(LookUp("colours"), expected);
  // The entry handle from before the second lookup is dumped again; a second copy of the base
  // reading would show up as an extra line.
  EXPECT_EQ(DumpEntry(bases[0]), (Texts{"color", "N SSSC1101110M0__// p=100,200 [color]"}));
}

TEST_F(SpellingLookup, RepeatedLookupsGiveTheReadingsOnce) {
  TestEntryBuilder color(dictionary_, "color");
  color.FinePOS("N").PValues(1, 2).Paraphrase(1).Rendering(0, "color");
  color.FinePOS("ADJ").PValues(3, 4).Paraphrase(2).Rendering(0, "de color");
  // Copies are added in the found entry's order, each one first.
  const std::vector<Texts> once = {
      {"color", "N // p=-4095,-4094 [color]", "ADJ // p=-4093,-4092 [de color]"}};
  EXPECT_EQ(LookUp("colour"), once);
  EXPECT_EQ(LookUp("colour"), once);
  // A change in the searched dictionary makes a new copy beside the earlier ones.
  color.PValues(5, 6);
  // PValues changed the reading built last, ADJ, so its lowered values are now 5 - 4096 = -4091
  // and -4090. They match no earlier copy and a new one goes in front; the unchanged N still
  // matches its copy and is not repeated.
  EXPECT_EQ(LookUp("colour"), (std::vector<Texts>{{"color", "ADJ // p=-4091,-4090 [de color]",
                                                   "N // p=-4095,-4094 [color]",
                                                   "ADJ // p=-4093,-4092 [de color]"}}));
}

TEST_F(SpellingLookup, CapitalLettersFindTheSmallSpelling) {
  TestEntryBuilder color(dictionary_, "color");
  // No p-values are set, and the expected -4096 shows that they start at 0.
  color.FinePOS("N").Paraphrase().Rendering(0, "color");
  // "COLOUR" gives "COLor", which may stand for "color".
  EXPECT_EQ(LookUp("COLOUR"), (std::vector<Texts>{{"color", "N // p=-4096,-4096 [color]"}}));
  TestEntryBuilder flavor(dictionary_, "Flavor");
  flavor.FinePOS("N").Paraphrase().Rendering(0, "sabor");
  EXPECT_TRUE(LookUp("flavour").empty());  // a small letter never stands for a capital
}

TEST(CaseMatchingAcceptor, CapitalsOfTheTextMayStandForSmallLetters) {
  Dictionary_EX dictionary = MakeTemporaryDictionary();
  const Texts headwords = {"Apple", "apple", "APPLE", "aPPLE", "Apples"};
  std::vector<Entry_EX> entries;
  for (const std::string& headword : headwords)
    entries.push_back(dictionary.GetRep()->AddEntry(headword));

  struct Case {
    const char* text;
    Texts accepted;
  };
  // Letters are compared position by position and the lengths must agree. "Apple" takes "apple"
  // because its capital may stand for a small letter, but not "aPPLE", whose capitals face small
  // letters in the text. "Appl" takes nothing, since a matching beginning is not enough.
  const std::vector<Case> cases = {
      {"Apple", {"Apple", "apple"}},
      {"apple", {"apple"}},
      {"APPLE", {"Apple", "apple", "APPLE", "aPPLE"}},
      {"APPLES", {"Apples"}},
      {"Appl", {}},
  };
  for (const Case& c : cases) {
    RuleSet<Entry_EX> rules = MakeCaseMatchingRuleSet();
    auto candidates = rules.Apply(MakeInitialResult(c.text), nullptr);
    // Collecting the texts leaves this iterator at its candidate, which the loop below still needs
    // for the acceptor.
    EXPECT_EQ(CandidateTexts(candidates), Texts{c.text});
    Texts accepted;
    // The loop variable is a copy because Accept takes the entry by non-const reference and could
    // put another in its place; the shared list must stay the same for the next case.
    for (Entry_EX entry : entries) {
      const Entry_EX before = entry;
      if (candidates.Current().acceptor.Accept(entry, dictionary)) {
        accepted.push_back(entry.GetHeadword());
      }
      EXPECT_TRUE(entry.GetRep()->Equals(before.GetRep()));  // never replaced
    }
    EXPECT_EQ(accepted, c.accepted) << c.text;
  }
}

TEST_F(SpellingLookup, CaseMatchingThroughTheLookup) {
  // The entries have no readings, so headwords are all there is to compare. Unlike the test above,
  // which calls the acceptor directly, this one sends the text through the whole list of rule
  // sets.
  dictionary_.GetRep()->AddEntry("Apple");
  dictionary_.GetRep()->AddEntry("apple");
  auto headwords = [&](const char* word) {
    Texts found;
    for (const Entry_EX& entry : driver_.Lookup(word)) found.push_back(entry.GetHeadword());
    return found;
  };
  EXPECT_EQ(headwords("Apple"), (Texts{"Apple", "apple"}));
  EXPECT_EQ(headwords("apple"), Texts{"apple"});
}

}  // namespace
