// Descriptions written by the compiler read back unchanged through the image, bit for bit where the format fixes bits.
#include "dictionary/DescriptionReadBack.h"
#include "dictionary/SampleDictionary.h"

#include "dictionary/compiled/CompiledDictionaryFormat.h"
#include "dictionary/compiled/CompiledDictionaryImage.h"
#include "dictionary/compiled/CompiledDictionaryWriter.h"
#include "dictionary/compiled/CompiledKeyOrder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace fmt = CompiledDictionaryFormat;

namespace {

// Reads a 32-bit word straight from the image bytes, without the record readers, so a test can
// check where a field sits and not just its decoded value. `offset` is in bytes and `word` counts
// from 0: word 5 of a record starts 20 bytes in. The caller must keep both within the image.
uint32_t RawWord(const CompiledDictionaryImage& image, uint32_t offset, uint32_t word) {
  return fmt::LoadU32(image.Bytes().data() + offset + 4 * word);
}

// The record offset of a fine POS, found through the entry order.
uint32_t FinePOSOffset(const CompiledDictionaryImage& image, FinePOSPlace place) {
  // `place.entry` is an index in description order. The entry order turns it into a record offset,
  // and the decoded entry then gives the offset of its fine POS. Tests thus name records by place
  // and need no literal offsets.
  return image.FinePOSOffsetAt(image.ReadEntry(image.EntryOrderAt(place.entry)), place.finePOS);
}

// Writes the sample dictionary and opens the result as an image. Google Test builds a new fixture
// for each test, so one test's changes can't reach another.
class SampleImage : public ::testing::Test {
protected:
  CompiledDictionaryDescription description_ = SampleDictionary();
  // Members are initialised in declaration order, and each one here is built from the one above
  // it. Reordering them would use a member before it exists.
  std::vector<uint8_t> bytes_ = WriteCompiledDictionary(description_);
  CompiledDictionaryImage image_{bytes_};
};

TEST_F(SampleImage, ReadsBackAsWritten) {
  // The expected side has its grammatical form words sorted first, so the comparison doesn't
  // depend on the order in which the sample lists them.
  EXPECT_EQ(ReadBackDescription(image_), WithSortedGrammaticalFormWords(description_));
  EXPECT_EQ(image_.EntryCount(), 8u);
  EXPECT_EQ(image_.KeyCount(), 8u);
  // Index 8 is one past the last of the eight entries and reads the 0 word that closes the array.
  EXPECT_EQ(image_.EntryOrderAt(8), 0u);
}

// Compares whole images, so a byte that depended on leftover memory or on the iteration order of a
// container would show up here.
TEST_F(SampleImage, WritingIsDeterministic) { EXPECT_EQ(WriteCompiledDictionary(description_), bytes_); }

// Offsets are literals on purpose: if writer and reader moved a field together, the round trip
// would still pass, but this test would fail. Some, such as 74, are not multiples of four, so
// values are loaded from byte addresses.
TEST_F(SampleImage, HeaderFieldsSitWhereTheFormatPutsThem) {
  EXPECT_TRUE(std::equal(fmt::kMagicText.begin(), fmt::kMagicText.end(), bytes_.begin()));
  EXPECT_EQ(fmt::LoadU32(&bytes_[64]), 0x05D8C7C9u);
  EXPECT_EQ(fmt::LoadU16(&bytes_[68]), 100u);
  EXPECT_EQ(fmt::LoadU32(&bytes_[74]), 8u);
  EXPECT_EQ(fmt::LoadU32(&bytes_[82]), 8u);
  EXPECT_EQ(fmt::LoadU32(&bytes_[106]), 5u);
  EXPECT_EQ(fmt::LoadU32(&bytes_[110]), 0x80000001u);
  EXPECT_EQ(fmt::LoadU32(&bytes_[118]), 0x0000FFFFu);
  EXPECT_EQ(fmt::LoadU32(&bytes_[122]), 0xDEADBEEFu);
  EXPECT_EQ(fmt::LoadU32(&bytes_[94]), 0u);
  EXPECT_EQ(fmt::LoadU32(&bytes_[98]), 0u);
}

TEST_F(SampleImage, KeysAreSortedByTheKeyOrderWithEqualKeysInEntryOrder) {
  std::vector<std::string> keys;
  for (uint32_t i = 0; i < image_.KeyCount(); ++i) keys.emplace_back(image_.KeyAt(i));
  // "bill" and "Bill" are equal once capitals fold, so only the entry order decides which comes
  // first.
  EXPECT_EQ(keys, (std::vector<std::string>{"bill", "Bill", "billboard", "go", "gone", "walk", "went", "zebra"}));
  // Each key finds the entry whose headword it is.
  for (uint32_t i = 0; i < image_.KeyCount(); ++i) {
    // This comparison is case-sensitive, so the two equal keys "bill" and "Bill" can't swap
    // entries unnoticed.
    EXPECT_EQ(image_.Text(image_.ReadEntry(image_.KeyEntryAt(i)).headword), keys[i]);
  }
}

// Follows the group go, went, gone, which are the first fine POSes of entries 3, 4 and 5, first
// through raw words and then through the chain cursor.
TEST_F(SampleImage, CFGroupsChainFromTheBaseAcrossEntries) {
  const uint32_t go = FinePOSOffset(image_, kGoBase);
  const uint32_t went = FinePOSOffset(image_, {4, 0});
  const uint32_t gone = FinePOSOffset(image_, {5, 0});
  // A member names its base in word 4 and the base's features and paraphrases are the group's.
  const CompiledFinePOSRecord wentRecord = image_.ReadFinePOS(went);
  EXPECT_TRUE(wentRecord.isCFMember);
  EXPECT_EQ(RawWord(image_, went, 4), go);
  EXPECT_TRUE(wentRecord.blocked);  // the member's own flags
  // The group's data comes from the base record while flags stay with each record: went is
  // blocked, and its base is not.
  const CompiledFinePOSRecord base = image_.ReadCFBase(wentRecord);
  EXPECT_EQ(base.offset, go);
  EXPECT_EQ(image_.FeatureCount(base), 1u);
  EXPECT_EQ(base.paraphraseCount, 1u);
  EXPECT_FALSE(base.blocked);
  // Chains start at the base whichever member they are asked from.
  std::vector<uint32_t> chain;
  for (CompiledCFChainCursor cursor(image_, image_.ReadFinePOS(gone)); !cursor.AtEnd(); cursor.Advance()) {
    chain.push_back(cursor.Current());
  }
  EXPECT_EQ(chain, (std::vector<uint32_t>{go, went, gone}));
  // A base with a feature list names its next member in word 6, one without in word 5.
  EXPECT_EQ(RawWord(image_, go, 2) & (fmt::kHasFeatureListBit | fmt::kHasNextCFBit),
            fmt::kHasFeatureListBit | fmt::kHasNextCFBit);
  // A feature list pushes the next-member word one place along, so a reader must test
  // kHasFeatureListBit before it knows which word to load.
  EXPECT_EQ(RawWord(image_, go, 6), went);
  const uint32_t walk = FinePOSOffset(image_, kWalkBase);
  EXPECT_EQ(RawWord(image_, walk, 2) & fmt::kHasFeatureListBit, 0u);
  // The next member here is the second fine POS of entry 6: a link points to a fine POS record,
  // which need not be the first of its entry.
  EXPECT_EQ(RawWord(image_, walk, 5), FinePOSOffset(image_, {6, 1}));
  // The last member has no next member.
  EXPECT_EQ(RawWord(image_, gone, 2) & fmt::kHasNextCFBit, 0u);
  // With the flag clear, the reader reports 0. That can't be mistaken for a record, since offset 0
  // holds the magic text.
  EXPECT_EQ(image_.ReadFinePOS(gone).nextCF, 0u);
}

// Word 5 is the first optional word and holds the frame if there is one, otherwise the bitset. The
// bitset moves to word 6 only when both are present, and an absent field reads as 0. The three
// paraphrases cover frame only, bitset only and both.
TEST_F(SampleImage, OptionalParaphraseWordsFollowTheFrameAndBitsetFlags) {
  const CompiledFinePOSRecord noun = image_.ReadFinePOS(FinePOSOffset(image_, {0, 0}));
  const CompiledFinePOSRecord verb = image_.ReadFinePOS(FinePOSOffset(image_, {0, 1}));
  const CompiledParaphraseRecord frameOnly = image_.ReadParaphrase(image_.ParaphraseOffsetAt(noun, 0));
  const CompiledParaphraseRecord bitsetOnly = image_.ReadParaphrase(image_.ParaphraseOffsetAt(noun, 1));
  const CompiledParaphraseRecord both = image_.ReadParaphrase(image_.ParaphraseOffsetAt(verb, 0));
  EXPECT_EQ(RawWord(image_, frameOnly.offset, 5), frameOnly.argumentFrame);
  EXPECT_EQ(frameOnly.bitset, 0u);
  EXPECT_EQ(RawWord(image_, bitsetOnly.offset, 5), bitsetOnly.bitset);
  EXPECT_EQ(bitsetOnly.argumentFrame, 0u);
  EXPECT_EQ(RawWord(image_, both.offset, 5), both.argumentFrame);
  EXPECT_EQ(RawWord(image_, both.offset, 6), both.bitset);
  // Without these two checks, the comparisons of words 5 and 6 would also pass if both sides were
  // 0.
  EXPECT_NE(both.argumentFrame, 0u);
  EXPECT_NE(both.bitset, 0u);
  // An argument frame of twelve-byte words is read without a terminating NUL.
  const CompiledArgumentFrame frame = image_.ReadArgumentFrame(frameOnly.argumentFrame);
  // "twelve_bytes" is exactly 12 characters and fills its field, so a reader that searched for a
  // NUL would run on into the bytes behind it.
  EXPECT_EQ(frame[1].firstWord, "twelve_bytes");
  EXPECT_EQ(frame[1].codeCount, 8u);
}

TEST_F(SampleImage, OneDialectIsTheRecordItselfAndSeveralAreAnArray) {
  const CompiledFinePOSRecord noun = image_.ReadFinePOS(FinePOSOffset(image_, {0, 0}));
  const CompiledParaphraseRecord three = image_.ReadParaphrase(image_.ParaphraseOffsetAt(noun, 0));
  const CompiledParaphraseRecord one = image_.ReadParaphrase(image_.ParaphraseOffsetAt(noun, 1));
  // Asserted, not just expected, because the count decides what `dialectList` means: the offset of
  // the record itself for one dialect, or of an array of record offsets for several.
  ASSERT_EQ(one.dialectCount, 1u);
  EXPECT_EQ(image_.DialectRecordOffsetAt(one, 0), one.dialectList);
  EXPECT_EQ(image_.ReadDialect(one.dialectList).dialect, 1u);
  ASSERT_EQ(three.dialectCount, 3u);
  // Index 2 is the third word of the array, 8 bytes after its start.
  EXPECT_EQ(image_.DialectRecordOffsetAt(three, 2), RawWord(image_, three.dialectList, 2));
  EXPECT_EQ(image_.ReadDialect(image_.DialectRecordOffsetAt(three, 2)).dialect, 5u);
}

// A form is chosen by comparing the low two bits of the key with the first three slots in turn. If
// none agrees, the fourth slot is returned whatever its own key is.
TEST_F(SampleImage, FormSearchComparesTwoKeyBitsAndFallsBackToTheFourthSlot) {
  const CompiledFinePOSRecord noun = image_.ReadFinePOS(FinePOSOffset(image_, {0, 0}));
  const CompiledParaphraseRecord p = image_.ReadParaphrase(image_.ParaphraseOffsetAt(noun, 0));
  const CompiledDialectRecord common = image_.ReadDialect(image_.DialectRecordOffsetAt(p, 0));
  ASSERT_EQ(common.formCount, 2u);
  const auto formText = [&](uint32_t key) {
    return std::string(image_.Text(CompiledDictionaryImage::FormForKey(common, key).text));
  };
  // Key 0 also agrees with the zeroed third slot, so the search has to meet the real form before
  // it gets there.
  EXPECT_EQ(formText(0), "cuenta");
  EXPECT_EQ(formText(4), "cuenta");  // only bits 0-1 count
  EXPECT_EQ(formText(1), "cuentas");
  // 0x7FFFFFFD ends in the bits 01, so it selects the same form as key 1.
  EXPECT_EQ(formText(0x7FFFFFFD), "cuentas");
  // Keys 2 and 3 agree with none of forms 1-3 (the unused third slot is zero): the fourth slot.
  EXPECT_EQ(&CompiledDictionaryImage::FormForKey(common, 2), &common.forms[3]);
  // The fallback has the same text as the form for key 0, so text alone can't show which slot was
  // used. That is why key 2 is checked by address above and key 3 by the slot's stored key below.
  EXPECT_EQ(formText(3), "cuenta");
  EXPECT_EQ(CompiledDictionaryImage::FormForKey(common, 3).key, 2u);
}

TEST_F(SampleImage, IdiomsAndGrammaticalFormWords) {
  ASSERT_TRUE(image_.HasAlmightyIdiomTable());
  EXPECT_EQ(image_.IdiomCount(0), 2u);
  EXPECT_EQ(image_.IdiomCount(1), 0u);
  EXPECT_EQ(image_.IdiomAt(0, 1).text, "etc.");
  // The largest 32-bit value must come back whole and not be taken for a marker.
  EXPECT_EQ(image_.IdiomAt(0, 1).value, 0xFFFFFFFFu);
  // Kinds run from 0 to 7, so this reads the last one.
  EXPECT_EQ(image_.IdiomAt(7, 0).text, "]");
  struct Case {
    const char* word;
    bool listed;
  };
  // Lookup folds ASCII capitals only: "OF" is found, but "\xC9L" is not, because 0xC9 does not
  // fold to 0xE9. "o" and "off" show that the whole word must match, not a beginning of it.
  for (const Case& c : {Case{"of", true}, Case{"OF", true}, Case{"the", true}, Case{"A", true}, Case{"\xE9l", true},
                        Case{"\xC9L", false}, Case{"o", false}, Case{"off", false}, Case{"", false}, Case{"zzz", false}}) {
    EXPECT_EQ(image_.IsGrammaticalFormWord(c.word), c.listed) << c.word;
  }
}

TEST(CompiledDictionaryWriter, EmptyDictionaryHasOnlyItsFixedParts) {
  const CompiledDictionaryDescription empty;
  const std::vector<uint8_t> bytes = WriteCompiledDictionary(empty);
  const CompiledDictionaryImage image(bytes);
  EXPECT_EQ(image.EntryCount(), 0u);
  EXPECT_EQ(image.KeyCount(), 0u);
  // With no keys, the lower bound is 0, which equals the key count and so means "not found".
  EXPECT_EQ(image.KeyLowerBound("anything"), 0u);
  EXPECT_FALSE(image.HasAlmightyIdiomTable());
  EXPECT_EQ(image.IdiomCount(0), 0u);
  EXPECT_FALSE(image.IsGrammaticalFormWord("of"));
  EXPECT_EQ(bytes.size(), fmt::kHeaderSize + 4);  // the entry-order array's closing 0 word
  EXPECT_EQ(ReadBackDescription(image), empty);
}

// IdiomCount is 0 for a missing table as well as for an empty one, so only HasAlmightyIdiomTable
// tells them apart and lets the flag survive a round trip.
TEST(CompiledDictionaryWriter, EmptyIdiomTableIsStillATable) {
  CompiledDictionaryDescription d;
  d.hasAlmightyIdiomTable = true;
  const std::vector<uint8_t> bytes = WriteCompiledDictionary(d);
  const CompiledDictionaryImage image(bytes);
  EXPECT_TRUE(image.HasAlmightyIdiomTable());
  for (uint32_t kind = 0; kind < 8; ++kind) EXPECT_EQ(image.IdiomCount(kind), 0u);
}

// Fine-POS counts above 127 use the count extension bit, which adds 127 (not 128).
TEST(CompiledDictionaryWriter, FinePOSCountExtension) {
  // 127 is the last count stored without the extension bit, 128 the first that needs it (127 + 1),
  // and 254 the largest the writer accepts (127 + 127).
  for (const uint32_t count : {127u, 128u, 254u}) {
    CompiledDictionaryDescription d;
    EntryDescription entry{"many", {}};
    for (uint32_t i = 0; i < count; ++i) {
      FinePOSDescription f;
      // Each fine POS carries its own index, so the check of the last one below proves that the
      // right record was reached.
      f.grammarSymbol = static_cast<uint16_t>(i);
      entry.finePOSes.push_back(f);
    }
    d.entries.push_back(entry);
    std::vector<uint8_t> bytes = WriteCompiledDictionary(d);
    const CompiledDictionaryImage image(bytes);
    const uint32_t record = image.EntryOrderAt(0);
    const CompiledEntryRecord read = image.ReadEntry(record);
    EXPECT_EQ(read.finePOSCount, count);
    EXPECT_EQ(image.ReadFinePOS(image.FinePOSOffsetAt(read, count - 1)).grammarSymbol, count - 1);
    const bool extended = (fmt::LoadU32(&bytes[record]) & fmt::kEntryCountExtensionBit) != 0;
    EXPECT_EQ(extended, count > 127) << count;
    if (count == 127) {
      // The other spelling of 127: the extension bit with a stored count of 0.
      fmt::StoreU32(&bytes[record], fmt::LoadU32(&bytes[record]) | fmt::kEntryCountExtensionBit);
      // The count shares the entry's second word with an offset. Masking with kOffsetMask clears
      // the count and keeps the offset, so the reader computes 0 + 127.
      fmt::StoreU32(&bytes[record + 4], fmt::LoadU32(&bytes[record + 4]) & fmt::kOffsetMask);
      EXPECT_EQ(CompiledDictionaryImage(bytes).ReadEntry(record).finePOSCount, 127u);
    }
  }
}

// The binary search agrees with a linear scan for the first key not smaller over the word's length.
TEST_F(SampleImage, KeyLowerBoundAgreesWithALinearScan) {
  // The reference for the binary search. It compares over the word's length only, so a key that
  // begins with the word counts as equal and stops the scan.
  const auto slow = [&](std::string_view word) {
    uint32_t p = 0;
    while (p < image_.KeyCount() && CompareCompiledKeysOver(image_.KeyAt(p), word, word.size()) < 0) ++p;
    return p;
  };
  // The words cover the edges: "" equals every key over zero bytes and gives 0, "billa" falls
  // between "Bill" and "billboard" and gives 2, and "\xFF" sorts after all keys and gives 8.
  for (const char* word : {"", "a", "b", "bi", "BILL", "bill", "billa", "billboard", "billboards", "Billc", "go",
                           "gonE", "h", "walked", "WENT", "z", "zebra", "zebras", "\xFF"}) {
    EXPECT_EQ(image_.KeyLowerBound(word), slow(word)) << word;
  }
  // "bill" finds its two entries first, then "billboard" that it begins.
  EXPECT_EQ(image_.KeyLowerBound("Bill"), 0u);
  // Both "bill" keys end before the fifth byte and so compare smaller, which leaves "billboard" at
  // index 2.
  EXPECT_EQ(image_.KeyLowerBound("billb"), 2u);
  // A word beyond the last key gives the key count, so a caller must check the result before
  // passing it to KeyAt.
  EXPECT_EQ(image_.KeyLowerBound("zebras"), image_.KeyCount());
}

// Descriptions that the format cannot hold are refused with the entry and field named.
TEST(CompiledDictionaryWriter, RefusesDescriptionsBeyondTheFormat) {
  struct Case {
    const char* name;
    // The lambdas capture nothing, which is what lets them convert to this plain function pointer.
    void (*mutate)(CompiledDictionaryDescription&);
    // A fragment that must occur somewhere in the exception text, not the full message.
    const char* message;
  };
  // Numeric cases sit one step past their limit, such as priority 8 against 7. The mask case sets
  // bit 16 of the third 32-bit word, 64 + 16 = 80 from zero, which is number 81 counted from one.
  // The CF cases keep groups one level deep: a base must exist, must not be a member itself and
  // can't be its own base.
  const Case cases[] = {
      {"priority", [](auto& d) { d.entries[0].finePOSes[0].priority = 8; },
       "entry 0 \"bill\", fine POS 0: priority 8 is above 7"},
      {"symbol", [](auto& d) { d.entries[0].finePOSes[0].grammarSymbol = 32768; }, "grammar symbol 32768 is above 32767"},
      {"code", [](auto& d) { d.entries[0].finePOSes[0].codes[2] = std::string(25, 'x'); }, "longer than 24 characters"},
      {"nul", [](auto& d) { d.entries[1].headword = std::string("a\0b", 3); }, "the headword holds a NUL byte"},
      {"feature", [](auto& d) { d.entries[0].finePOSes[0].features[0].feature = 81; }, "feature number 81 is outside 1-80"},
      {"member data", [](auto& d) { d.entries[4].finePOSes[0].features = {{1, 1}}; }, "they belong on its CF base"},
      {"base member", [](auto& d) { d.entries[5].finePOSes[0].cfBase = FinePOSPlace{4, 0}; },
       "its CF base entry 4 \"went\", fine POS 0 is itself a CF member"},
      {"self", [](auto& d) { d.entries[3].finePOSes[0].cfBase = kGoBase; }, "names itself as its CF base"},
      {"missing base", [](auto& d) { d.entries[4].finePOSes[0].cfBase = FinePOSPlace{4, 3}; }, "which does not exist"},
      {"no forms", [](auto& d) { d.entries[3].finePOSes[0].paraphrases[0].renderings[0].forms.clear(); },
       "paraphrase 0, rendering 0: 0 forms; a rendering has 1 to 4"},
      {"fallback", [](auto& d) { d.entries[0].finePOSes[0].paraphrases[0].renderings[2].fallback = FormDescription{}; },
       "needs a free fourth slot"},
      {"dialect", [](auto& d) { d.entries[3].finePOSes[0].paraphrases[0].renderings[0].dialect = 8; }, "dialect 8 is above 7"},
      {"zero code", [](auto& d) { d.entries[0].finePOSes[0].paraphrases[0].argumentFrame->slots[2].codes = {5, 0}; },
       "class code 0 would end the code list"},
      {"long word", [](auto& d) { d.entries[0].finePOSes[0].paraphrases[0].argumentFrame->slots[2].firstWord = "thirteen_byte"; },
       "longer than 12 bytes"},
      {"second word", [](auto& d) { d.entries[0].finePOSes[0].paraphrases[0].argumentFrame->slots[0].secondWord = "x"; },
       "a second word needs a first word"},
      {"mask", [](auto& d) { d.categoryMask[2] = 0x10000; }, "the category mask sets bits above 80"},
      {"pos", [](auto& d) { d.entries[0].finePOSes[0].paraphrases[0].translationPOS = 512; }, "is above 511"},
      {"paraphrases", [](auto& d) { d.entries[2].finePOSes[0].paraphrases.resize(64); }, "64 paraphrases, more than 63"},
      {"fine POS", [](auto& d) { d.entries[2].finePOSes.resize(255); }, "255 fine parts of speech, more than 254"},
  };
  for (const Case& c : cases) {
    // Each case changes a new copy of the sample, so exactly one thing is wrong and the message
    // can be tied to it.
    CompiledDictionaryDescription d = SampleDictionary();
    c.mutate(d);
    try {
      WriteCompiledDictionary(d);
      // Records the failure without leaving the loop, so one run reports every case that was
      // wrongly accepted.
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.name << ": " << error.what();
    }
  }
}

}  // namespace
