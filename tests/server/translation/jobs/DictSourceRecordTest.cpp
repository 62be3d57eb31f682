/*
 * Checks the records that tie source and target ranges to a dictionary entry, and two operations
 * that rewrite them. Copies of a record share one entry until a setter is called, which gives the
 * changed record its own. The adjuster shifts the ranges of one side after text is inserted or
 * removed, and DictionaryIdentities turns dictionary numbers into positions in a list of locators.
 */
#include "server/translation/jobs/DictSourceRecord.h"

#include <gtest/gtest.h>

#include <vector>

#include "server/translation/jobs/DictionaryIdentities.h"
#include "server/translation/jobs/TextOffsetAdjuster_DictSourceInfo.h"

namespace {

TEST(DictSourceRecordTest, ARecordWithoutEntryAnswersTheUnknownIdAndZeros) {
  DictSourceRecord record({{0, 3}}, {{0, 4}}, std::nullopt);
  EXPECT_FALSE(record.HasInfo());
  EXPECT_EQ(record.GetDictID(), kUnknownDictID);
  EXPECT_EQ(record.GetDictWordLen(), 0u);
  EXPECT_EQ(record.GetSrcPOS(), 0u);
  EXPECT_EQ(record.GetTrgPOS(), 0u);

  // Setting any one field of a record without an entry also changes its dictionary id, from
  // kUnknownDictID to 0, because the new entry starts as zeros.
  record.SetSrcPOS(7);
  EXPECT_TRUE(record.HasInfo());
  EXPECT_EQ(record.GetDictID(), 0u) << "a setter first gives the record an all-zero entry";
  EXPECT_EQ(record.GetSrcPOS(), 7u);
}

TEST(DictSourceRecordTest, ASetterNeverChangesTheEntryOfACopy) {
  const DictSourceRecord original({{1, 2}}, {}, WordEntryInfo{3, 4, 5, 6});
  DictSourceRecord copy = original;
  EXPECT_TRUE(copy.SharesInfoWith(original));

  // The first write separates the copy: it takes over the other values of the shared entry, here
  // length 4 and target POS 6, and the original keeps id 3.
  copy.SetDictID(42);
  EXPECT_FALSE(copy.SharesInfoWith(original));
  EXPECT_EQ(original.GetDictID(), 3u);
  EXPECT_EQ(copy.GetDictID(), 42u);
  EXPECT_EQ(copy.GetDictWordLen(), 4u);
  EXPECT_EQ(copy.GetTrgPOS(), 6u);

  DictSourceRecord assigned;
  // Assignment has to follow the same rule as copy construction, so a write after it may not reach
  // the original either.
  assigned = original;
  assigned.SetTrgPOS(9);
  EXPECT_EQ(original.GetTrgPOS(), 6u);
}

// A range moves when it starts at or after the position, grows when the position lies inside it
// and stays when it ends before. With extend set, a range that starts within the inserted text
// grows instead: for position 10 and delta 3, a start of 11 grows and a start of 13 moves.
TEST(DictSourceRecordTest, AdjusterMovesGrowsOrLeavesTheRangesOfItsSide) {
  struct Case {
    uint32_t position, delta;
    bool extend;
    TextRange before, after;
  };
  // The delta is unsigned, so a removal is passed as a wrapped negative. 0xFFFFFFFF is minus one:
  // a start of 7 becomes 6, and a length of 4 becomes 3.
  const Case cases[] = {
      {10, 3, false, {12, 2}, {15, 2}},  // after the change: moves
      {10, 3, false, {8, 4}, {8, 7}},    // spans the change: grows
      {10, 3, false, {2, 3}, {2, 3}},    // ends before: untouched
      {10, 3, true, {11, 2}, {11, 5}},   // starts inside the inserted text: grows
      {10, 3, true, {13, 2}, {16, 2}},   // starts past the inserted text: moves
      {10, 3, false, {10, 2}, {13, 2}},  // starts at the position, no extend: moves
      {10, 1, true, {10, 2}, {10, 3}},   // a CR inserted at a range's start stretches it
      {5, 0xFFFFFFFFu, false, {7, 2}, {6, 2}},  // removal of one character before
      {5, 0xFFFFFFFFu, false, {3, 4}, {3, 3}},  // removal inside
  };
  for (const Case& c : cases) {
    // Both sides begin with the same range, so an adjustment applied to the wrong side shows up at
    // once.
    std::vector<DictSourceRecord> records = {
        DictSourceRecord({c.before}, {c.before}, WordEntryInfo{})};
    TextOffsetAdjuster_DictSourceInfo source(records, /*sourceSide=*/true);
    source.AdjustOffsets(c.position, c.delta, c.extend);
    EXPECT_EQ(records[0].sourceRanges[0], c.after) << c.before.start << "," << c.before.length;
    EXPECT_EQ(records[0].targetRanges[0], c.before) << "the other side stays";

    TextOffsetAdjuster_DictSourceInfo target(records, /*sourceSide=*/false);
    target.AdjustOffsets(c.position, c.delta, c.extend);
    EXPECT_EQ(records[0].targetRanges[0], c.after);
  }
}

TEST(DictionaryIdentitiesTest, NumbersMapToThePositionOfTheirLocator) {
  DictionaryListRecord set;
  // As the opening registers them: "file:///" before the path.
  set.names = {"builtin://Quenbrook E to S Dictionary.sdes", "file:////dicts/tech.tdes",
               "file:////dicts/mine.qbues"};
  // Numbers and names belong together by index. 10001 is third here and names mine.qbues, which is
  // second among the locators, so its id is 1.
  set.numbers = {1, 2001, 10001};
  const DictionaryIdentities identities(
      set, {"builtin://Quenbrook E to S Dictionary.sdes", "file:////dicts/mine.qbues",
            "/dicts/tech.tdes", "/dicts/other.tdes"});

  struct Case {
    uint32_t number, id;
  };
  const Case cases[] = {
      {1, 0},
      {10001, 1},
      {2001, 2},  // a plain path matches its registered "file:///" name
      {0xFFFF0000u | 2001, 2},  // a sign-widened number counts by its low 16 bits
      {3000, kUnknownDictID},   // not in the set
  };
  for (const Case& c : cases) EXPECT_EQ(identities.DictionaryIdOf(c.number), c.id) << c.number;

  // Here the number is in the set, but its name matches no locator. The answer is the same unknown
  // id as for a number the set does not contain.
  DictionaryListRecord unnamed;
  unnamed.names = {"file:///gone.tdes"};
  unnamed.numbers = {2002};
  EXPECT_EQ(DictionaryIdentities(unnamed, {"/dicts/tech.tdes"}).DictionaryIdOf(2002),
            kUnknownDictID)
      << "a number whose name no locator gives";
}

TEST(DictionaryIdentitiesTest, RemapReplacesEveryDictIdOnCopies) {
  DictionaryListRecord set;
  set.names = {"file:///a.tdes"};
  set.numbers = {2001};
  const DictionaryIdentities identities(set, {"/x.tdes", "file:///a.tdes"});
  const std::vector<DictSourceRecord> records = {
      DictSourceRecord({{0, 1}}, {{0, 2}}, WordEntryInfo{2001, 3, 4, 5}),
      DictSourceRecord({{2, 1}}, {}, WordEntryInfo{7, 0, 0, 0}),
      DictSourceRecord({{4, 1}}, {}, std::nullopt),
  };
  // 2001 names a.tdes, the second locator, so it becomes 1. 7 is not in the set and becomes the
  // unknown id, which a record without an entry answers anyway.
  const std::vector<DictSourceRecord> remapped = RemapDictIDs(identities, records);
  ASSERT_EQ(remapped.size(), 3u);
  EXPECT_EQ(remapped[0].GetDictID(), 1u);
  EXPECT_EQ(remapped[0].GetDictWordLen(), 3u);
  EXPECT_EQ(remapped[0].sourceRanges, records[0].sourceRanges);
  EXPECT_EQ(remapped[1].GetDictID(), kUnknownDictID);
  EXPECT_EQ(remapped[2].GetDictID(), kUnknownDictID);
  // Copied records share their entries with the originals, so a remap that wrote into a shared
  // entry would change the input too.
  EXPECT_EQ(records[0].GetDictID(), 2001u) << "the input records keep their numbers";
}

}  // namespace
