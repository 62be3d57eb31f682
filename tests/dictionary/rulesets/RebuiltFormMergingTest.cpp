// Which rebuilt fine parts of speech count as copies of one another: equal in every field the
// model answers, whether they sit in one entry (decided from the stored records) or in two.
#include <gtest/gtest.h>

#include <string>

#include "core/model/Dictionary_EX.h"
#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"
#include "dictionary/model/EntryRep_EX.h"
#include "dictionary/model/IteratorElements.h"
#include "dictionary/rulesets/RebuiltFormMerging.h"
#include "support/TestEntryBuilder.h"

namespace {

constexpr uint32_t kCommon = 0;
constexpr uint32_t kSpain = 2;

enum Change {
  kNone,
  kPValue,
  kCodes,
  kFeatures,
  kHidden,
  kPriority,
  kTranslationKey,
  kParaphrasePValue,
  kParaphraseBlocked,
  kMask,
  kFrame,
  kSpainPattern,
  kFormText,
  kExtraForm,
  kRenderingOrder,
  kExtraParaphrase,
  kChangeCount
};

// A noun with two paraphrases, the first rendered for two dialects; `change` alters one thing.
FinePOS_EX AddForm(TestEntryBuilder& b, Change change) {
  b.FinePOS("N")
      .Codes(change == kCodes ? "PPPC1100120M0__" : "SSSC1101110M0__", "000000000000000")
      .PValues(100, change == kPValue ? 201 : 200)
      .Features(change == kFeatures ? std::vector<FeatureSetting>{{3, 2}}
                                    : std::vector<FeatureSetting>{{3, 1}});
  EntryRep_EX& rep = *b.Entry().GetRep();
  const uint32_t fp = b.CurrentFinePOS().GetIndex();
  rep.SetHidden(fp, change == kHidden);
  rep.SetPriority(fp, change == kPriority ? 2 : 0);
  b.Paraphrase(change == kTranslationKey ? 8 : 7).Mask(change == kMask ? std::initializer_list<uint32_t>{4, 9}
                                                                        : std::initializer_list<uint32_t>{4});
  const uint32_t p = b.CurrentParaphrase().GetIndex();
  rep.SetParaphrasePValue(p, change == kParaphrasePValue ? 5 : 4);
  rep.SetParaphraseBlocked(p, change == kParaphraseBlocked);
  ArgumentFrame frame;
  if (change == kFrame) frame.slots[1].codes[0] = 3;
  rep.SetArgumentFrame(p, &frame);
  const auto common = [&] {
    b.Rendering(kCommon, "estacion", "NFS0").Form(1, change == kFormText ? "estacionez" : "estaciones");
    if (change == kExtraForm) b.Form(2, "estacioncita");
  };
  const auto spain = [&] {
    b.Rendering(kSpain, "estacion", "NFS0", change == kSpainPattern ? "(EN :=%s)" : "");
  };
  if (change == kRenderingOrder) {
    spain();
    common();
  } else {
    common();
    spain();
  }
  b.Paraphrase(9).Rendering(kCommon, "parada", "NFS0");
  if (change == kExtraParaphrase) b.Paraphrase(10).Rendering(kCommon, "apeadero", "NMS0");
  return b.CurrentFinePOS();
}

TEST(RebuiltFormMerging, FormsAreCopiesWhenEveryFieldAgrees) {
  const Dictionary_EX dictionary = MakeTemporaryDictionary();
  TestEntryBuilder one(dictionary, "stations");
  const FinePOS_EX reference = AddForm(one, kNone);
  TestEntryBuilder other(dictionary, "stations");
  for (int c = kNone; c < kChangeCount; ++c) {
    const Change change = static_cast<Change>(c);
    // In the same entry (records compared) and in another one (the model's answers compared).
    const FinePOS_EX sameEntry = AddForm(one, change);
    const FinePOS_EX otherEntry = AddForm(other, change);
    EXPECT_EQ(SameFormContent(reference, sameEntry), change == kNone) << c;
    EXPECT_EQ(SameFormContent(sameEntry, reference), change == kNone) << c;
    EXPECT_EQ(SameFormContent(reference, otherEntry), change == kNone) << c;
  }
  // A member of a CF group is no copy of a base with the same fields.
  TestEntryBuilder member(dictionary, "stations");
  member.FinePOS("N").Codes("SSSC1101110M0__", "000000000000000").PValues(100, 200).CFOf(reference);
  EXPECT_FALSE(SameFormContent(reference, member.CurrentFinePOS()));
}

TEST(RebuiltFormMerging, AnEqualRebuiltFormGivesWayToTheEarlierOne) {
  const Dictionary_EX dictionary = MakeTemporaryDictionary();
  TestEntryBuilder builder(dictionary, "stations");
  const FinePOS_EX earlier = AddForm(builder, kNone);
  const FinePOS_EX different = AddForm(builder, kFormText);
  const FinePOS_EX again = AddForm(builder, kNone);
  const FinePOS_EX kept = KeepEarlierCopy(builder.Entry(), again, /*basesOnly=*/false);
  EXPECT_EQ(kept.GetIndex(), earlier.GetIndex());
  EXPECT_EQ(IteratorElements(builder.Entry().GetRep()->GetFinePOSes()).size(), 2u);
  // A form with no equal stays.
  EXPECT_EQ(KeepEarlierCopy(builder.Entry(), different, false).GetIndex(), different.GetIndex());
}

}  // namespace
