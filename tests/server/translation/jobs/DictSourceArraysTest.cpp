/*
 * Checks the conversion of dictionary source records into parallel lists and into the ten VARIANT
 * arrays a client's sink receives, and the way back. Packing writes one array per field, and
 * unpacking puts the records together again by index, so arrays that belong together must have
 * equal counts. SafeArrayView does the reading underneath and has tests of its own. Refusals
 * arrive as thrown HRESULT values, not as return codes.
 */
#include "server/translation/jobs/DictSourceArrays.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/HResult.h"
#include "platform/SafeArray.h"
#include "server/translation/jobs/SafeArrayView.h"

using namespace platform;

namespace {

// Checks the element type, then copies the words out, so the temporary view is gone before the
// caller looks at them.
std::vector<uint32_t> WordsIn(const VARIANT& value) {
  EXPECT_EQ(value.vt, VT_ARRAY | VT_UI4);
  return SafeArrayView(value).ReadWords();
}

TEST(DictSourceArraysTest, RecordsBecomeListsAndComeBackWhole) {
  const std::vector<DictSourceRecord> records = {
      DictSourceRecord({{0, 3}}, {{0, 2}, {5, 3}}, WordEntryInfo{1, 3, 27, 28}),
      DictSourceRecord({{4, 2}, {9, 1}}, {{3, 1}}, WordEntryInfo{2, 0, 29, 30}),
  };
  const DictSourceLists lists = DictSourceToArrays(records);
  EXPECT_EQ(lists.sharedEntries, (std::vector<SharedWordEntry>{{1, 3}, {2, 0}}));
  // A span holds start, length, POS and the index of its record. The second record has two source
  // words, so both carry its source POS 29 and the index 1.
  EXPECT_EQ(lists.sourceWords, (std::vector<WordSpan>{{0, 3, 27, 0}, {4, 2, 29, 1}, {9, 1, 29, 1}}));
  EXPECT_EQ(lists.targetWords, (std::vector<WordSpan>{{0, 2, 28, 0}, {5, 3, 28, 0}, {3, 1, 30, 1}}));
  EXPECT_EQ(DictSourceFromArrays(lists), records);
}

TEST(DictSourceArraysTest, FromArraysTakesTheLastPOSAndDropsStrayWords) {
  DictSourceLists lists;
  lists.sharedEntries = {{5, 1}, {6, 2}};
  // The first two words name record 0, so both ranges are kept and the later POS, 11, replaces 10.
  // With two records the valid indexes are 0 and 1, so the words naming 2 and 0xFFFFFFFF are
  // dropped.
  lists.sourceWords = {{0, 1, 10, 0}, {2, 1, 11, 0}, {4, 1, 12, 2}, {6, 1, 13, 0xFFFFFFFFu}};
  lists.targetWords = {{1, 1, 20, 1}};
  const std::vector<DictSourceRecord> records = DictSourceFromArrays(lists);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].sourceRanges, (std::vector<TextRange>{{0, 1}, {2, 1}}));
  EXPECT_EQ(records[0].GetSrcPOS(), 11u);
  EXPECT_TRUE(records[0].targetRanges.empty());
  EXPECT_EQ(records[0].GetTrgPOS(), 0u) << "no target word: TrgPOS 0";
  EXPECT_TRUE(records[1].sourceRanges.empty());
  EXPECT_EQ(records[1].GetTrgPOS(), 20u);
  EXPECT_EQ(records[1].GetDictID(), 6u);
}

TEST(DictSourceArraysTest, PackedArraysUnpackToTheSameRecords) {
  const std::vector<DictSourceRecord> records = {
      DictSourceRecord({{0, 3}}, {{0, 4}}, WordEntryInfo{0, 3, 27, 28}),
      DictSourceRecord({{4, 5}}, {{5, 2}}, std::nullopt),
  };
  DictSourceVariants variants;
  PackDictSourceArrays(records, variants.Out());
  // The arrays come in a fixed order: dictionary ids, word lengths, then start, length, POS and
  // record index for the source words, and the same four for the target words.
  EXPECT_EQ(WordsIn(variants[0]), (std::vector<uint32_t>{0, 0})) << "no entry packs as 0, 0";
  EXPECT_EQ(WordsIn(variants[1]), (std::vector<uint32_t>{3, 0}));
  EXPECT_EQ(WordsIn(variants[2]), (std::vector<uint32_t>{0, 4}));
  EXPECT_EQ(WordsIn(variants[5]), (std::vector<uint32_t>{0, 1}));
  EXPECT_EQ(WordsIn(variants[8]), (std::vector<uint32_t>{28, 0}));

  std::vector<DictSourceRecord> back;
  UnpackDictSourceArrays(back, variants.In());
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0], records[0]);
  // The round trip does not keep a missing entry: it is packed as zeros, so the record returns
  // with dictionary id 0 where the original answers kUnknownDictID.
  EXPECT_EQ(back[1].GetDictID(), 0u) << "the entry comes back as zeros, not as missing";
  EXPECT_EQ(back[1].sourceRanges, records[1].sourceRanges);
  EXPECT_EQ(records[1].GetDictID(), kUnknownDictID);
}

TEST(DictSourceArraysTest, NoRecordsGiveTenEmptyArrays) {
  DictSourceVariants variants;
  PackDictSourceArrays({}, variants.Out());
  // Even without records the ten VARIANTs hold real arrays of no elements. That differs from a
  // VARIANT without an array, which unpacking refuses.
  for (std::size_t i = 0; i < kDictSourceArrayCount; ++i) {
    EXPECT_TRUE(WordsIn(variants[i]).empty()) << i;
  }
}

TEST(DictSourceArraysTest, UnpackRefusesMismatchedOrMissingArrays) {
  const std::vector<DictSourceRecord> one = {
      DictSourceRecord({{0, 1}}, {{0, 1}}, WordEntryInfo{1, 1, 1, 1})};
  // The output starts with a recognisable record, so the test can see that a refused unpack leaves
  // the caller's records as they were.
  const std::vector<DictSourceRecord> untouched = {
      DictSourceRecord({{7, 7}}, {}, WordEntryInfo{9, 9, 9, 9})};

  struct Case {
    std::size_t array;
    std::vector<uint32_t> replacement;  // empty: make the VARIANT hold no array
    const char* what;
  };
  const Case cases[] = {
      {2, {1, 2, 3}, "three starts against one length"},
      {1, {1, 2}, "entry arrays of different counts"},
      {9, {0, 0}, "target which-array longer than the rest"},
      {4, {}, "a VARIANT without an array"},
  };
  for (const Case& c : cases) {
    DictSourceVariants variants;
    PackDictSourceArrays(one, variants.Out());
    if (c.replacement.empty()) {
      // Clearing frees the packed array before the type is overwritten. Setting the type first
      // would hide the array from VariantClear and leak it.
      VariantClear(&variants[c.array]);
      variants[c.array].vt = VT_UI4;
    } else {
      BuildSafeArrayOfUI4(c.replacement, &variants[c.array]);
    }
    std::vector<DictSourceRecord> out = untouched;
    try {
      UnpackDictSourceArrays(out, variants.In());
      ADD_FAILURE() << c.what;
    } catch (HRESULT result) {
      EXPECT_EQ(result, E_INVALIDARG) << c.what;
    }
    EXPECT_EQ(out, untouched) << c.what;
  }
}

TEST(DictSourceArraysTest, ATwoDimensionalArrayIsRefused) {
  const SAFEARRAYBOUND bounds[2] = {{2, 0}, {2, 0}};
  VARIANT value;
  value.vt = VT_ARRAY | VT_UI4;
  value.parray = SafeArrayCreate(VT_UI4, 2, bounds);
  try {
    SafeArrayView view(value);
    ADD_FAILURE();
  } catch (HRESULT result) {
    EXPECT_EQ(result, E_INVALIDARG);
  }
  // VariantClear fails on a locked array. The view's destructor does not run when its constructor
  // throws, so the constructor has to undo its own lock before it refuses.
  EXPECT_EQ(VariantClear(&value), S_OK) << "the refused array is not left locked";
}

TEST(SafeArrayViewTest, ReadsWordsOfAnyTypeAndStringsOfStringArrays) {
  ScopedVariant words;
  words->vt = VT_ARRAY | VT_I4;
  words->parray = SafeArrayCreateVector(VT_I4, 5, 3);  // lower bound 5: three elements
  {
    SafeArrayView view(*words.Get());
    // Three elements of four bytes make 12. The lower bound of 5 must not enter the count, and a
    // new array's elements are zero.
    EXPECT_EQ(view.ByteSize(), 12u);
    EXPECT_EQ(view.ValueCount(), 3u);
    EXPECT_EQ(view.ReadWords(), (std::vector<uint32_t>{0, 0, 0}));
    EXPECT_THROW(view.ReadStrings(), HRESULT) << "words are no strings";
  }

  ScopedVariant names;
  BuildSafeArrayOfBSTR({u"Noun", u"", u"Verb Phrase"}, names.Get());
  SafeArrayView view(*names.Get());
  EXPECT_EQ(view.ValueCount(), 3u);
  EXPECT_EQ(view.ReadStrings(), (std::vector<std::u16string>{u"Noun", u"", u"Verb Phrase"}));

  // A by-reference VARIANT is read through its reference.
  VARIANT reference;
  reference.vt = VT_BYREF | VT_ARRAY | VT_BSTR;
  // The reference points at the field inside names and owns nothing, so names must outlive it and
  // remains the one to free the array.
  reference.pparray = &names->parray;
  view.Release();
  EXPECT_EQ(SafeArrayView(reference).ReadStrings().size(), 3u);
}

}  // namespace
