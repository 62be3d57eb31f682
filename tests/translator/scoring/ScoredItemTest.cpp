// Clearing a scored record must leave it exactly as assigning a new record does: the scorer
// clears the record it reuses, and the slots' partial copy keeps some old bytes on purpose.
#include "translator/scoring/ScoredItem.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

ScoredItem FilledRecord() {
  ScoredItem item;
  item.symbol = 1234;
  item.featureOffset = 77;
  item.flags = 0xFFFF;
  item.lengthMinusOne = 5;
  item.lastWord = 9;
  item.length = 6;
  item.conjunctCount = 3;
  item.balance = -2.5f;
  for (size_t s = 0; s < item.slots.size(); ++s) {
    ArgumentSlotInfo& slot = item.slots[s];
    slot.flags = static_cast<uint8_t>(0xF0 | s);
    for (uint16_t& code : slot.codes) code = static_cast<uint16_t>(100 + s);
    std::memset(slot.words[0], 'a', ArgumentSlotInfo::kWordSize);
    std::memset(slot.words[1], 'b', ArgumentSlotInfo::kWordSize);
  }
  return item;
}

TEST(ScoredItem, ClearLeavesWhatAssigningANewRecordLeaves) {
  ScoredItem cleared = FilledRecord();
  ScoredItem assigned = FilledRecord();
  cleared.Clear();
  assigned = ScoredItem{};

  EXPECT_EQ(cleared.symbol, assigned.symbol);
  EXPECT_EQ(cleared.featureOffset, assigned.featureOffset);
  EXPECT_EQ(cleared.flags, assigned.flags);
  EXPECT_FALSE(cleared.readings.has_value());
  EXPECT_EQ(cleared.lengthMinusOne, assigned.lengthMinusOne);
  EXPECT_EQ(cleared.lastWord, assigned.lastWord);
  EXPECT_EQ(cleared.length, assigned.length);
  EXPECT_EQ(cleared.conjunctCount, assigned.conjunctCount);
  EXPECT_EQ(cleared.balance, assigned.balance);
  for (size_t s = 0; s < cleared.slots.size(); ++s) {
    const ArgumentSlotInfo& a = cleared.slots[s];
    const ArgumentSlotInfo& b = assigned.slots[s];
    SCOPED_TRACE(s);
    EXPECT_EQ(a.flags, b.flags);
    EXPECT_EQ(0, std::memcmp(a.codes, b.codes, sizeof a.codes));
    EXPECT_EQ(0, std::memcmp(a.words, b.words, sizeof a.words));
  }
  // Assignment keeps the slots' other flag bits, later codes and second word: so does Clear.
  EXPECT_EQ(cleared.slots[2].flags, 0xF0);
  EXPECT_EQ(cleared.slots[2].codes[1], 102);
  EXPECT_EQ(cleared.slots[2].words[1][0], 'b');
}

}  // namespace
