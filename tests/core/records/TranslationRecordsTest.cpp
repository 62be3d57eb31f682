// The records the translator and the server exchange: decoded preferences, alternate records
// and their store, part-of-speech settings.
#include "core/records/AlternatesStore.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/records/AlternateRecord.h"
#include "core/records/DecorePrefs.h"
#include "core/records/POSSetting.h"

namespace {

// Rule marks, public symbol and alignment kind are the same for every record made here, so two of
// them differ only by dictionary number and tokens.
AlternateRecord Record(uint16_t dictionaryNumber, std::vector<TokenId> source,
                       std::vector<TokenId> target) {
  AlternateRecord record;
  record.SetAlignment(dictionaryNumber, /*ruleMarks=*/0, /*publicSymbol=*/1, /*alignmentKind=*/0);
  record.sourceTokens = std::move(source);
  record.targetTokens = std::move(target);
  return record;
}

// The second Add under 7 leaves one record, not three: the list is replaced and never extended.
TEST(AlternatesStore, AddReplacesWhatTheEndTokenSerialHeld) {
  AlternatesStore store;
  store.Add(7, {Record(1, {0x117, 0x217}, {0x917}), Record(2, {0x317}, {})});
  store.Add(7, {Record(3, {0x417}, {0xA17})});
  store.Add(8, {});

  std::vector<AlternateRecord> out;
  ASSERT_TRUE(store.Lookup(7, out));
  EXPECT_EQ(out, (std::vector<AlternateRecord>{Record(3, {0x417}, {0xA17})}));
  EXPECT_EQ(AlternatesCount(out), 1u);

  out.clear();
  ASSERT_TRUE(store.Lookup(7, out)) << "a lookup leaves the entry in the store";
  EXPECT_EQ(out.size(), 1u);

  // `out` still holds a record from the lookup before, so this also shows that a hit overwrites
  // the output, even with an empty list.
  ASSERT_TRUE(store.Lookup(8, out)) << "an empty list is still an entry";
  EXPECT_TRUE(out.empty());
}

// The earlier contents survive a miss, so a caller that reuses its vector must check the return
// value or it will read old records as new.
TEST(AlternatesStore, LookupOfAnUnknownKeyLeavesTheOutputAlone) {
  AlternatesStore store;
  std::vector<AlternateRecord> out = {Record(5, {0x117}, {})};
  EXPECT_FALSE(store.Lookup(3, out));
  EXPECT_EQ(out, (std::vector<AlternateRecord>{Record(5, {0x117}, {})}));
}

TEST(AlternatesStore, TheStoreKeepsItsOwnCopy) {
  AlternatesStore store;
  std::vector<AlternateRecord> records = {Record(1, {0x117}, {0x217})};
  store.Add(1, records);
  // Changes the caller's vector after Add. The entry must still have one source token, so it
  // cannot share storage with the argument.
  records[0].sourceTokens.push_back(0x317);

  std::vector<AlternateRecord> out;
  ASSERT_TRUE(store.Lookup(1, out));
  EXPECT_EQ(out[0].sourceTokens, std::vector<TokenId>{0x117});
}

TEST(AlternateRecord, AlignmentWordsFollowTheSharedLayout) {
  AlternateRecord record;
  // SetAlignment has no parameter for this word but clears it, so a reused record carries nothing
  // over from its earlier use.
  record.word1 = 99;
  // The dictionary number takes the low half of word0 and the rule marks the high half: 30002 is
  // 0x7532, which gives 0xBEEF7532. The public symbol has a word of its own, and 70001 would not
  // fit in 16 bits.
  record.SetAlignment(/*dictionaryNumber=*/30002, /*ruleMarks=*/0xBEEF, /*publicSymbol=*/70001,
                      /*alignmentKind=*/6);
  EXPECT_EQ(record.word0, 30002u | 0xBEEFu << 16);
  EXPECT_EQ(record.word1, 0u);
  EXPECT_EQ(record.word2, 70001u);
  EXPECT_EQ(record.word3, 6u);
  EXPECT_EQ(record.DictionaryNumber(), 30002);
  EXPECT_EQ(record.RuleMarks(), 0xBEEF);
  EXPECT_EQ(record.PublicSymbol(), 70001u);
  EXPECT_EQ(record.AlignmentKind(), 6u);

  // RuleMarks reads 0xBEEF back as positive although its top bit is set, but DictionaryNumber is
  // signed, so values from 0x8000 up come back negative.
  record.SetAlignment(0xFFFF, 0, 1, 0);
  EXPECT_EQ(record.DictionaryNumber(), -1) << "the dictionary number reads as signed 16-bit";
}

// Every value is written out as a literal, so a change to a default must be made here too.
TEST(DecorePrefs, DefaultsAreThoseOfAFreshRecord) {
  // Being const and without an initialiser, this compiles only as long as the type itself gives
  // its members their starting values.
  const DecorePrefs prefs;
  EXPECT_TRUE(prefs.dictionaries.empty());
  EXPECT_EQ(prefs.translationSpeed, 50);
  EXPECT_EQ(prefs.honorPriorityA, 0);
  EXPECT_EQ(prefs.honorPriorityB, 0);
  EXPECT_EQ(prefs.reservedFlag, 0);
  EXPECT_EQ(prefs.dialogDomain, 0);
  EXPECT_EQ(prefs.politeness, 5);
  EXPECT_EQ(prefs.imperativePlurality, 0);
  EXPECT_EQ(prefs.inputTextDomainType, kInputTextDomainTechnical);
  EXPECT_EQ(prefs.properNounMode, 1);
  EXPECT_EQ(prefs.learningStrength, 1);
  EXPECT_EQ(prefs.furtherWords, (std::array<int32_t, 3>{0, 2, 0}));
  EXPECT_EQ(prefs.showGLOMs, 1);
  EXPECT_EQ(prefs.useFuzzy, 1);
  EXPECT_EQ(prefs.fuzzyOfAnyFormality, 0);
  EXPECT_EQ(prefs.fuzzyStrength, 85);
  EXPECT_TRUE(prefs.pendingDictionaries.empty());
}

TEST(POSSetting, HoldsCodeAndExclusiveSpan) {
  // The low byte holds the part of speech and the flag is the top bit, so 1 with the flag is
  // 0x8001. Code that compares parts of speech must mask with 0xFF first. The span from 4 to 9
  // covers positions 4 to 8.
  const POSSetting literalNoun{static_cast<uint16_t>(1 | kPOSLiteralFlag), 4, 9};
  EXPECT_EQ(literalNoun.code & 0xFF, 1);
  EXPECT_NE(literalNoun.code & kPOSLiteralFlag, 0);
  EXPECT_EQ(literalNoun, (POSSetting{0x8001, 4, 9}));
  // Equality takes in the end of the span, not just the code.
  EXPECT_NE(literalNoun, (POSSetting{0x8001, 4, 10}));
  EXPECT_EQ(POSSetting{}, (POSSetting{0, 0, 0}));
}

}  // namespace
