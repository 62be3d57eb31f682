// A sentence's active features matched against paraphrase masks and fine-POS feature lists.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"
#include "dictionary/model/FeatureVector.h"
#include "support/TestEntryBuilder.h"

namespace {

// Checks how a vector's summary bits, slots and tag decide whether a paraphrase mask or a fine
// part of speech's feature list matches. One table of cases drives both routes, so masks and lists
// must agree on it. A slot counts as set from the value 3, and slots[0] stands for feature 1. The
// Match calls with two outputs report tagged and matched separately, while MatchParaphrase and
// MatchFinePOS return true when either holds.
FeatureMask MaskOf(std::initializer_list<uint32_t> features) {
  FeatureMask mask;
  for (uint32_t feature : features) mask.SetFeature(feature);
  return mask;
}

TEST(FeatureVector, PlainUntilSomethingIsSet) {
  FeatureVector vector;
  // The 9 is above the threshold, so the vector can only be plain afterwards if Init clears the
  // slots.
  vector.slots[4] = 9;
  vector.Init();
  EXPECT_TRUE(vector.IsPlain());

  vector.slots[79] = 2;  // below the threshold
  EXPECT_TRUE(vector.IsPlain());
  vector.slots[79] = 3;
  EXPECT_FALSE(vector.IsPlain());

  vector.Init();
  vector.MergeSummary(MaskOf({96}));  // even a bit that is no feature
  EXPECT_FALSE(vector.IsPlain());

  vector.Init();
  vector.tag = FeatureVector::kTechnicalTag;
  EXPECT_FALSE(vector.IsPlain());
}

TEST(FeatureVector, BuildSummaryAddsTheSetSlots) {
  FeatureVector vector;
  vector.Init();
  // Merging adds to the summary: 91 must survive the merge of 40.
  vector.MergeSummary(MaskOf({91}));
  vector.MergeSummary(MaskOf({40}));
  vector.slots[0] = 3;   // feature 1
  vector.slots[79] = 5;  // feature 80
  vector.slots[9] = 2;   // not set
  // The result is a separate mask: slots 0 and 79 add 1 and 80 to the merged 40 and 91, while slot
  // 9 holds 2 and adds nothing.
  EXPECT_EQ(vector.BuildSummary(), MaskOf({1, 40, 80, 91}));
  EXPECT_EQ(vector.summary, MaskOf({40, 91})) << "building must not change the vector";
}

// One paraphrase or fine POS per case, matched against a vector.
struct MatchCase {
  std::vector<uint32_t> itemFeatures;
  uint32_t tag;
  std::vector<uint32_t> summary;
  std::vector<uint32_t> setSlots;  // features whose slot is 3
  // The expected outputs. They are independent: feature 1 under the technical tag is tagged, and
  // becomes matched as well only when the summary or a slot has it.
  bool tagged;
  bool matched;
};

FeatureVector VectorFor(const MatchCase& c) {
  FeatureVector vector;
  vector.Init();
  vector.tag = c.tag;
  for (uint32_t feature : c.summary) vector.summary.SetFeature(feature);
  // Features count from 1 and slots from 0, so feature 5 sets slots[4]. A 0 in setSlots would wrap
  // round to a huge index and write outside the slots.
  for (uint32_t feature : c.setSlots) vector.slots[feature - 1] = 3;
  return vector;
}

std::string Describe(const std::vector<uint32_t>& features) {
  std::string text;
  for (uint32_t feature : features) text += std::to_string(feature) + " ";
  return text;
}

// Near misses are included on purpose: features 5 and 80 against summary 6 and 79 and slot feature
// 4 must fail, which catches a shift by one in either direction.
const std::vector<MatchCase> kMatchCases = {
    // Feature 1 in a technical text is reported as tagged, and tagged alone is a match.
    {{1}, FeatureVector::kTechnicalTag, {}, {}, true, false},
    {{1}, FeatureVector::kPlainTag, {}, {}, false, false},
    {{1}, FeatureVector::kTechnicalTag, {1}, {}, true, true},
    // Matched through the summary or a set slot.
    {{5, 80}, FeatureVector::kPlainTag, {80}, {}, false, true},
    {{5, 80}, FeatureVector::kPlainTag, {}, {5}, false, true},
    {{5, 80}, FeatureVector::kPlainTag, {6, 79}, {4}, false, false},
    {{}, FeatureVector::kTechnicalTag, {1, 2, 3}, {1}, false, false},
    // Features in each word of the mask, at the words' edges.
    {{32, 33}, FeatureVector::kPlainTag, {}, {33}, false, true},
    {{2, 64}, FeatureVector::kPlainTag, {64}, {}, false, true},
    {{65}, FeatureVector::kPlainTag, {}, {65}, false, true},
    {{31, 66}, FeatureVector::kPlainTag, {32, 65}, {}, false, false},
};

TEST(FeatureVector, MatchesParaphraseMasks) {
  Dictionary_EX dictionary = MakeTemporaryDictionary();
  for (const MatchCase& c : kMatchCases) {
    TestEntryBuilder word(dictionary, "word");
    word.FinePOS("N").Paraphrase();
    FeatureMask mask;
    for (uint32_t feature : c.itemFeatures) mask.SetFeature(feature);
    // The mask is stored in the entry's representation under the paraphrase's index, so the
    // paraphrase must exist first.
    word.Entry().GetRep()->SetFeatureMask(word.CurrentParaphrase().GetIndex(), mask);

    const FeatureVector vector = VectorFor(c);
    // Both outputs start as the opposite of what is expected, so a call that leaves one unwritten
    // fails the test.
    bool tagged = !c.tagged;
    bool matched = !c.matched;
    vector.MatchFeatureMask(word.CurrentParaphrase(), &tagged, &matched);
    EXPECT_EQ(tagged, c.tagged) << "mask " << Describe(c.itemFeatures);
    EXPECT_EQ(matched, c.matched) << "mask " << Describe(c.itemFeatures);
    EXPECT_EQ(vector.MatchParaphrase(word.CurrentParaphrase()), c.tagged || c.matched);
  }
}

TEST(FeatureVector, MaskBitsPastTheFeaturesNeverMatch) {
  Dictionary_EX dictionary = MakeTemporaryDictionary();
  TestEntryBuilder word(dictionary, "word");
  word.FinePOS("N").Paraphrase();
  // Mask and vector share bits 81 and 96, so a plain AND of the two would find a match. The
  // expected false shows that such bits are left out.
  word.Entry().GetRep()->SetFeatureMask(word.CurrentParaphrase().GetIndex(), MaskOf({81, 96}));
  FeatureVector vector;
  vector.Init();
  vector.MergeSummary(MaskOf({81, 96}));
  bool tagged = true;
  bool matched = true;
  vector.MatchFeatureMask(word.CurrentParaphrase(), &tagged, &matched);
  EXPECT_FALSE(tagged);
  EXPECT_FALSE(matched);
}

TEST(FeatureVector, MatchesFinePOSFeatureLists) {
  Dictionary_EX dictionary = MakeTemporaryDictionary();
  for (const MatchCase& c : kMatchCases) {
    TestEntryBuilder word(dictionary, "word");
    std::vector<FeatureSetting> settings;
    // The value 7 is the same for all settings; the expected results depend on the feature numbers
    // alone.
    for (uint32_t feature : c.itemFeatures) settings.push_back({feature, 7});
    word.FinePOS("N").Features(settings);

    const FeatureVector vector = VectorFor(c);
    bool tagged = !c.tagged;
    bool matched = !c.matched;
    vector.MatchFeatureList(word.CurrentFinePOS(), &tagged, &matched);
    EXPECT_EQ(tagged, c.tagged) << "features " << Describe(c.itemFeatures);
    EXPECT_EQ(matched, c.matched) << "features " << Describe(c.itemFeatures);
    EXPECT_EQ(vector.MatchFinePOS(word.CurrentFinePOS()), c.tagged || c.matched);
  }
}

TEST(FeatureVector, AGroupMemberMatchesWithItsBasesFeatures) {
  Dictionary_EX dictionary = MakeTemporaryDictionary();
  TestEntryBuilder go(dictionary, "go");
  go.FinePOS("VT01").Features({{12, 0}});
  TestEntryBuilder went(dictionary, "went");
  // "went" gets no features of its own. The match on slots[11], which is feature 12, can only come
  // from "go", the base of its group.
  went.FinePOS("VT01").CFOf(go.CurrentFinePOS());

  FeatureVector vector;
  vector.Init();
  vector.slots[11] = 3;
  EXPECT_TRUE(vector.MatchFinePOS(went.CurrentFinePOS()));
}

TEST(FeatureVector, AFeatureNumberOutsideTheVectorIsAnError) {
  Dictionary_EX dictionary = MakeTemporaryDictionary();
  FeatureVector vector;
  vector.Init();
  // The values lie just below and just above the range 1 to 80, and further out. A mask may hold
  // bit 96, but a feature list with that number throws.
  for (uint32_t bad : {0u, 81u, 96u}) {
    TestEntryBuilder word(dictionary, "word");
    // Feature 2 is valid but not set in the vector, so the bad number is met after a setting that
    // gives no match.
    word.FinePOS("N").Features({{2, 0}, {bad, 0}});
    try {
      vector.MatchFinePOS(word.CurrentFinePOS());
      // Without this line a call that throws nothing would pass unnoticed.
      ADD_FAILURE() << "feature " << bad << " was accepted";
    } catch (const std::out_of_range& error) {
      // The exact text is compared, so rewording the exception breaks this test.
      EXPECT_STREQ(error.what(), "invalid bitset<N> position");
    }
  }
  // Settings before the bad one are still visited: tagged is reported with the error.
  TestEntryBuilder word(dictionary, "word");
  // Feature 1 sets tagged under the technical tag, then feature 0 throws. A caller that catches
  // the error must expect its outputs to have been changed already.
  word.FinePOS("N").Features({{1, 0}, {0, 0}});
  vector.tag = FeatureVector::kTechnicalTag;
  bool tagged = false;
  bool matched = false;
  EXPECT_THROW(vector.MatchFeatureList(word.CurrentFinePOS(), &tagged, &matched),
               std::out_of_range);
  EXPECT_TRUE(tagged);
}

}  // namespace
