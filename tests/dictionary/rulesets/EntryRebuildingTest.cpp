// Copies of fine parts of speech and paraphrases made for rebuilt entries.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"
#include "dictionary/rulesets/EntryRebuilding.h"
#include "dictionary/codes/RegionalVariantTree.h"
#include "support/EntryDump.h"
#include "support/RewriterRuleSetLists.h"
#include "support/RuleSetLookupDriver.h"
#include "support/TestEntryBuilder.h"

namespace {

using Learning = DictionaryLearningInterface_<FinePOS_EX, Paraphrase_EX>;

// Reads one paraphrase's dialect-dependent fields as its dictionary's given user value selects.
struct Rendering {
  std::string translation, code, pattern, form1;
  uint32_t pos;
  bool operator==(const Rendering&) const = default;
};

// Which dialect the getters answer for depends on a user value held by the whole dictionary. It is
// set just for these reads and put back afterwards, so a later check of GetUserValue sees what the
// test set, not what Read left.
Rendering Read(const Paraphrase_EX& paraphrase, uint32_t userValue) {
  const Dictionary_EX dictionary = paraphrase.GetRep()->GetDictionary();
  const uint32_t saved = dictionary.GetUserValue();
  dictionary.SetUserValue(userValue);
  EntryRep_EX& rep = *paraphrase.GetRep();
  const uint32_t p = paraphrase.GetIndex();
  Rendering rendering{rep.GetTranslationInflection(p, 0), rep.GetTranslationCode(p),
                      rep.GetTransferPattern(p), rep.GetTranslationInflection(p, 1),
                      rep.GetTranslationPOS(p)};
  dictionary.SetUserValue(saved);
  return rendering;
}

TEST(CopyFinePOSFields, CarriesEveryFieldButTheCFBase) {
  Dictionary_EX source = MakeTemporaryDictionary();
  TestEntryBuilder word(source, "word");
  word.FinePOS("N").Codes("SSSC1101110M0__", "014", "_1").PValues(-5, 7).Features({{3, 9}, {5, 1}});
  const FinePOS_EX form = word.CurrentFinePOS();
  EntryRep_EX& rep = *form.GetRep();
  const uint32_t f = form.GetIndex();
  rep.SetPrimed(f, true);
  rep.SetLexicalFlag(f, true);
  rep.SetPriority(f, 5);
  rep.SetBlocked(f, true);
  rep.SetHidden(f, true);
  rep.SetCannotBeginSent(f, true);
  rep.SetCannotEndSent(f, true);
  rep.SetCannotBeginAndEndSent(f, true);
  TestEntryBuilder(source, "other").FinePOS("N");

  Dictionary_EX target = MakeTemporaryDictionary();
  const Entry_EX copyEntry = target.GetRep()->AddEntry("words");
  // Adds a new fine part of speech to copyEntry and returns it. The copy lives in another entry of
  // another dictionary, so each value checked below has crossed from source to target.
  const FinePOS_EX copy = RebuildEntryForForm(form, copyEntry);
  EntryRep_EX& out = *copy.GetRep();
  const uint32_t c = copy.GetIndex();
  EXPECT_TRUE(copy.GetRep()->Equals(copyEntry.GetRep()));
  EXPECT_EQ(out.GetGrammarSymbol(c), rep.GetGrammarSymbol(f));
  EXPECT_TRUE(out.IsPrimed(c));
  EXPECT_TRUE(out.GetLexicalFlag(c));
  EXPECT_EQ(out.GetPriority(c), 5);
  EXPECT_TRUE(out.IsBlocked(c));
  EXPECT_TRUE(out.IsHidden(c));
  EXPECT_TRUE(out.CannotBeginSent(c));
  EXPECT_TRUE(out.CannotEndSent(c));
  EXPECT_TRUE(out.CannotBeginAndEndSent(c));
  // The flag selects the p-value: false gives the first of PValues(-5, 7), true the second.
  EXPECT_EQ(out.GetPValue(c, false), -5);
  EXPECT_EQ(out.GetPValue(c, true), 7);
  EXPECT_TRUE(out.GetCodes(c) == rep.GetCodes(f));
  EXPECT_EQ(out.GetFeatures(c), (std::vector<FeatureSetting>{{3, 9}, {5, 1}}));
  EXPECT_TRUE(SameRecord(out.GetCFBase(c), copy));  // its own base
  // Paraphrases are not part of this copy; RebuildEntryWithLearning adds them one at a time.
  EXPECT_TRUE(out.GetParaphrases(c).AtEnd());

  // Without features of its own to copy, a CF member can be a destination too.
  const Entry_EX members = target.GetRep()->AddEntry("member");
  const FinePOS_EX member = members.GetRep()->AddFinePOS();
  members.GetRep()->SetCFBase(member.GetIndex(), copy);
  TestEntryBuilder plain(source, "plain");
  plain.FinePOS("N").PValues(1, 2);
  CopyFinePOSFields(plain.CurrentFinePOS(), member);
  EXPECT_EQ(members.GetRep()->GetPValue(member.GetIndex(), true), 2);
  // The base of this member, copy, has the flag set, so false shows that the member carries its
  // own value from plain and does not fall back on its base.
  EXPECT_FALSE(members.GetRep()->CannotBeginAndEndSent(member.GetIndex()));
}

class RebuildWithLearning : public ::testing::Test {
 protected:
  // Members are initialised before the constructor body, and a fine part of speech can be had only
  // once target_ has an entry, so form_ starts empty and is filled here. Copy dereferences it
  // without a check.
  RebuildWithLearning() {
    word_.FinePOS("N").Paraphrase(/*translationKey=*/11);
    form_ = target_.GetRep()->AddEntry("words").GetRep()->AddFinePOS();
  }

  Paraphrase_EX Copy(const Paraphrase_EX& paraphrase) {
    return RebuildEntryWithLearning(word_.CurrentFinePOS(), paraphrase, *form_);
  }

  Dictionary_EX source_ = MakeTemporaryDictionary();
  Dictionary_EX target_ = MakeTemporaryDictionary();
  TestEntryBuilder word_{source_, "word"};
  std::optional<FinePOS_EX> form_;
};

TEST_F(RebuildWithLearning, EveryDialectGetsTheRenderingTheSourceSelects) {
  word_.Rendering(kDialectCommon, "comun", "NMS0", "(c)", 3)
      .Form(1, "comunes")
      .Rendering(kDialectSpain, "espana", "NFS0", "(e)", 4)
      .Form(1, "espanas");
  // The source's user value decides what is copied: with Spain selected, the Spanish rendering is
  // the one read. The target's user value plays no part in the choice and must still be 5
  // afterwards.
  source_.SetUserValue(kDialectSpain);
  target_.SetUserValue(5);
  const Paraphrase_EX copy = Copy(word_.CurrentParaphrase());

  EXPECT_EQ(copy.GetRep()->GetTranslationDialects(copy.GetIndex()),
            (std::vector<uint32_t>{kDialectCommon, kDialectSpain}));
  // The copy lists both dialects, but each now gives espana, NFS0, (e), espanas and 4. The common
  // rendering comun is not carried over, so changing the target's dialect later does not bring it
  // back.
  const Rendering spain{"espana", "NFS0", "(e)", "espanas", 4};
  EXPECT_EQ(Read(copy, kDialectCommon), spain);
  EXPECT_EQ(Read(copy, kDialectSpain), spain);
  EXPECT_EQ(target_.GetUserValue(), 5u);  // restored
  EXPECT_EQ(source_.GetUserValue(), kDialectSpain);
}

TEST_F(RebuildWithLearning, DialectFreeFieldsComeAlongWithoutRenderings) {
  // No rendering is set, so the copy has no dialects, and the fields kept outside the renderings
  // must still arrive.
  const Paraphrase_EX source = word_.CurrentParaphrase();
  EntryRep_EX& rep = *source.GetRep();
  rep.SetParaphraseBlocked(source.GetIndex(), true);
  rep.SetParaphrasePValue(source.GetIndex(), -77);
  FeatureMask mask;
  mask.SetFeature(12);
  rep.SetFeatureMask(source.GetIndex(), mask);
  const ArgumentFrame frame = ParseArgumentFrame("SUBJ human OBJ1 food");
  rep.SetArgumentFrame(source.GetIndex(), &frame);

  const Paraphrase_EX copy = Copy(source);
  EntryRep_EX& out = *copy.GetRep();
  const uint32_t c = copy.GetIndex();
  EXPECT_TRUE(out.GetTranslationDialects(c).empty());
  EXPECT_TRUE(out.IsParaphraseBlocked(c));
  EXPECT_EQ(out.GetParaphrasePValue(c), -77);
  EXPECT_EQ(out.GetTranslationKey(c), 11);
  EXPECT_TRUE(out.GetFeatureMask(c) == mask);
  EXPECT_EQ(out.GetArgumentFrame(c).slots[1].codes[0], frame.slots[1].codes[0]);
  EXPECT_EQ(out.GetArgumentFrame(c).slots[0].flags, frame.slots[0].flags);
}

TEST_F(RebuildWithLearning, CopiesTheWeightOfThePair) {
  word_.Rendering(0, "one");
  // Taken before Paraphrase(12), since CurrentParaphrase then moves on to the new one.
  const Paraphrase_EX weighted = word_.CurrentParaphrase();
  word_.Paraphrase(12).Rendering(0, "two");
  const Paraphrase_EX unweighted = word_.CurrentParaphrase();
  Learning* from = source_.GetLearningInterface(true);
  Learning* to = target_.GetLearningInterface(true);
  ASSERT_NE(from, nullptr);
  ASSERT_NE(to, nullptr);
  // A weight belongs to a pair of fine part of speech and paraphrase, and the first pair alone
  // gets one.
  from->SetWeight(word_.CurrentFinePOS(), weighted, 0.5f);

  float weight = 0.0f;
  EXPECT_TRUE(to->GetWeight(*form_, Copy(weighted), &weight));
  EXPECT_EQ(weight, 0.5f);
  // A missing weight stays missing: GetWeight returns false for this pair, and no default is
  // stored for it.
  EXPECT_FALSE(to->GetWeight(*form_, Copy(unweighted), &weight));
}

// Through the affix acceptor: the rebuilt entry carries the base word's current weight, also
// when it is looked up again after the weight changed.
TEST(RebuildThroughALookup, TheRebuiltEntryFollowsTheCurrentWeights) {
  Dictionary_EX dictionary = MakeTemporaryDictionary();
  TestEntryBuilder toy(dictionary, "toy");
  toy.FinePOS("N")
      .Codes("SSSC1101110M0__", "000000000000000", "________________________")
      .Paraphrase(1)
      .Rendering(kDialectCommon, "juguete")
      .Rendering(kDialectSpain, "juguete-es");
  Learning* weights = dictionary.GetLearningInterface(true);
  weights->SetWeight(toy.CurrentFinePOS(), toy.CurrentParaphrase(), 0.25f);
  RuleSetLookupDriver driver(dictionary, RewriterRuleSetsFor(5));

  auto weightOfTheCopy = [&]() {
    const std::vector<Entry_EX> found = driver.Lookup("toys");
    EXPECT_EQ(found.size(), 1u);
    // One form even on the second and third lookup: the reading is not added again when the word
    // is rebuilt.
    const std::vector<FinePOS_EX> forms = CollectAll(found.at(0).GetRep()->GetFinePOSes());
    EXPECT_EQ(forms.size(), 1u);
    const FinePOS_EX form = forms.at(0);
    const Paraphrase_EX copy = form.GetRep()->GetParaphrases(form.GetIndex()).Current();
    EXPECT_EQ(copy.GetRep()->GetTranslationDialects(copy.GetIndex()),
              (std::vector<uint32_t>{kDialectCommon, kDialectSpain}));
    // GetWeight's result is not looked at; -2 is a marker that stays in place when the copy has no
    // weight.
    float weight = -2.0f;
    driver.Temporary().GetLearningInterface(true)->GetWeight(form, copy, &weight);
    return weight;
  };
  EXPECT_EQ(weightOfTheCopy(), 0.25f);
  weights->SetWeight(toy.CurrentFinePOS(), toy.CurrentParaphrase(), 0.75f);
  EXPECT_EQ(weightOfTheCopy(), 0.75f);
  // By now the copy holds 0.75 from the lookup before, so the next one has to take that weight
  // away as well; merely skipping an absent weight would leave 0.75 where -2 is expected.
  weights->RemoveWeight(toy.CurrentFinePOS(), toy.CurrentParaphrase());
  EXPECT_EQ(weightOfTheCopy(), -2.0f);
}

}  // namespace
