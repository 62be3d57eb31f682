// A translated sentence and its word arrays rewritten around a chosen alternative.
#include "server/translation/alternates/AlternateWordsInfoObject.h"

#include "AlternateWordsFixture.h"

#include "server/translation/jobs/DictSourceArrays.h"
#include "server/translation/jobs/SafeArrayView.h"

using namespace platform;

namespace {

// Puts a chosen alternative of "bank" into a finished sentence and checks the new text together
// with the arrays that place each word in it. PackSentence sets up translation_ and arrays_, Fancy
// passes both by address to be changed in place, and Records unpacks the result. A refused call
// empties them, so a sentence has to be packed again before the next one.
class FancyChosenInflectionTest : public AlternateWordsFixture {
protected:
  FancyChosenInflectionTest() {
    // The list is the same for every test here: index 0 is "banco", 1 "banca" and 2 "orilla".
    const ComPtr<AlternateWordsInfoObject> object =
        MakeComObject<AlternateWordsInfoObject>(preferences_, Generate("bank", kNounId, "banco"));
    info_ = ComPtr<IAlternateWordsInfo2>(static_cast<IAlternateWordsInfo2*>(object.Get()));
  }

  // "the bank is" translated "el banco es": three words with their entries.
  void PackSentence(std::u16string_view translation) {
    SetTranslation(translation);
    // Ranges are start and length: "bank" is {4, 4} in the source and "banco" {3, 5} in the
    // translation. They do not follow the translation argument, so a middle word of another length
    // needs its own records.
    PackDictSourceArrays(
        {DictSourceRecord({{0, 3}}, {{0, 2}}, WordEntryInfo{0, 1, 40, 41}),
         DictSourceRecord({{4, 4}}, {{3, 5}}, WordEntryInfo{0, 1, kNounId, 0x2003}),
         DictSourceRecord({{9, 2}}, {{9, 2}}, WordEntryInfo{1, 1, 50, 51})},
        arrays_.Out());
  }

  // The string is held raw because calls replace it through its address. It may be null here,
  // after a failure.
  ~FancyChosenInflectionTest() override { SysFreeString(translation_); }

  void SetTranslation(std::u16string_view text) {
    SysFreeString(translation_);
    translation_ = SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()));
  }

  // Start and end are offsets in the source sentence with the end excluded: 4 to 8 covers "bank".
  HRESULT Fancy(int32_t start, int32_t end, int32_t idx) {
    const ScopedBstr sentence(u"the bank is");
    return info_->FancyGenerateChosenInflection(
        sentence.Get(), start, end, &arrays_[0], &arrays_[1], &arrays_[2], &arrays_[3],
        &arrays_[4], &arrays_[5], idx, &translation_, &arrays_[6], &arrays_[7], &arrays_[8],
        &arrays_[9]);
  }

  std::vector<DictSourceRecord> Records() {
    std::vector<DictSourceRecord> records;
    UnpackDictSourceArrays(records, arrays_.In());
    return records;
  }

  bool AllEmpty() {
    for (std::size_t i = 0; i < kDictSourceArrayCount; ++i) {
      if (arrays_[i].vt != VT_EMPTY) return false;
    }
    return translation_ == nullptr;
  }

  ComPtr<IAlternateWordsInfo2> info_;
  BSTR translation_ = nullptr;
  DictSourceVariants arrays_;
};

TEST_F(FancyChosenInflectionTest, TheChosenWordReplacesTheTranslatedOne) {
  PackSentence(u"el banco es");
  ASSERT_EQ(Fancy(4, 8, 2), S_OK);  // "orilla"
  // "orilla" has six letters for the five of "banco", so the length grows to 6 and "es" moves from
  // 9 to 10.
  EXPECT_EQ(BstrToString(translation_), u"el orilla es");
  const std::vector<DictSourceRecord> records = Records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].targetRanges, (std::vector<TextRange>{{0, 2}}));  // before: kept
  EXPECT_EQ(records[1].targetRanges, (std::vector<TextRange>{{3, 6}}));
  EXPECT_EQ(records[2].targetRanges, (std::vector<TextRange>{{10, 2}}));  // after: one later
  EXPECT_EQ(records[1].sourceRanges, (std::vector<TextRange>{{4, 4}}));
  EXPECT_EQ(records[1].GetSrcPOS(), kNounId);
  EXPECT_EQ(records[1].GetTrgPOS(), 0x2003u);
  EXPECT_EQ(records[1].GetDictWordLen(), 0u);
  EXPECT_EQ(records[1].GetDictID(), 0u);
  EXPECT_EQ(records[2].GetDictWordLen(), 1u);
}

TEST_F(FancyChosenInflectionTest, ACapitalisedWordStaysCapitalisedAndShorterWordsPullBack) {
  PackSentence(u"el Banco es");
  ASSERT_EQ(Fancy(5, 6, 1), S_OK);  // any offset inside "bank"; "banca", from the technical one
  EXPECT_EQ(BstrToString(translation_), u"el Banca es");
  EXPECT_EQ(Records()[1].GetDictID(), 1u);

  // Needed for the text only; its ranges assume five letters, so the arrays are packed anew for
  // the seven of "orillas".
  PackSentence(u"el orillas es");
  PackDictSourceArrays({DictSourceRecord({{4, 4}}, {{3, 7}}, WordEntryInfo{0, 1, kNounId, 0}),
                        DictSourceRecord({{9, 2}}, {{11, 2}}, WordEntryInfo{1, 1, 50, 51})},
                       arrays_.Out());
  ASSERT_EQ(Fancy(4, 8, 0), S_OK);  // "banco"
  EXPECT_EQ(BstrToString(translation_), u"el banco es");
  // Two letters fewer: "es" moves from 11 back to 9.
  EXPECT_EQ(Records()[1].targetRanges, (std::vector<TextRange>{{9, 2}}));
}

TEST_F(FancyChosenInflectionTest, FailuresHandTheArgumentsBackEmpty) {
  PackSentence(u"el banco es");
  EXPECT_EQ(Fancy(3, 4, 0), E_INVALIDARG);  // the space between two words
  EXPECT_TRUE(AllEmpty());

  PackSentence(u"el banco es");
  EXPECT_EQ(Fancy(4, 8, -1), E_INVALIDARG);
  EXPECT_TRUE(AllEmpty());

  // A record without a target range.
  SetTranslation(u"el banco es");
  PackDictSourceArrays({DictSourceRecord({{4, 4}}, {}, WordEntryInfo{0, 1, kNounId, 0})},
                       arrays_.Out());
  EXPECT_EQ(Fancy(4, 8, 0), E_INVALIDARG);
  EXPECT_TRUE(AllEmpty());

  // Malformed arrays: three starts, two lengths.
  PackSentence(u"el banco es");
  BuildSafeArrayOfUI4({4, 8}, &arrays_[3]);
  // Offsets and index are valid here, so the refusal is due to the arrays alone.
  EXPECT_EQ(Fancy(4, 8, 0), E_INVALIDARG);
  EXPECT_TRUE(AllEmpty());
}

}  // namespace
