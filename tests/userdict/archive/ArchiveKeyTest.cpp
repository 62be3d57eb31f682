// Key bits, first differences and the tidying that decides whether a record may be stored.
#include "userdict/archive/ArchiveKey.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct DifferenceCase {
  const char* a;
  const char* b;
  bool forward;
  int64_t expected;
};

TEST(ArchiveKeyTest, FirstDifferenceInBothOrders) {
  const DifferenceCase cases[] = {
      {"CAT", "HAT", true, 4},      // 0x43 ^ 0x48 = 0x0B: four equal leading bits
      {"CAT", "BAT", false, 16},    // two equal trailing bytes, then bit 0 of 0x43 ^ 0x42
      {"CAT", "BAT", true, 7},      // 0x43 ^ 0x42 = 0x01: its only bit is the last
      {"CAT", "HAT", false, 16},    // lowest set bit of 0x0B
      {"CAT", "CAT", true, -1},
      {"CAT", "CAT", false, -1},
      {"CAT", "CATS", true, 25},    // past the shorter key: the first set bit of 'S' (0x53)
      {"AT", "CAT", false, 16},     // 'C' (0x43) against nothing, lowest bit first
      {"", "A", true, 1},
      {"\x80", "\x00", true, 0},
  };
  for (const DifferenceCase& c : cases) {
    EXPECT_EQ(ArchiveFirstDifference(c.a, std::string_view(c.b, std::char_traits<char>::length(c.b)),
                                     c.forward),
              c.expected)
        << c.a << " / " << c.b << (c.forward ? " forward" : " backward");
  }
}

TEST(ArchiveKeyTest, BitsOfBothOrders) {
  // 'A' = 0x41 = 01000001, 'B' = 0x42 = 01000010.
  const std::string key = "AB";
  const int forward[] = {0, 1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0};
  const int backward[] = {0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0};
  for (uint32_t n = 0; n < 18; ++n) {
    EXPECT_EQ(ArchiveKeyBit(key, n, true), forward[n]) << "forward bit " << n;
    EXPECT_EQ(ArchiveKeyBit(key, n, false), backward[n]) << "backward bit " << n;
  }
}

TEST(ArchiveKeyTest, LookupKeysIgnoreSpacingAndCaseOfAsciiLetters) {
  EXPECT_EQ(ArchiveLookupKey("  good  \t morning "), "GOOD MORNING");
  EXPECT_EQ(ArchiveLookupKey("caf\xe9"), "CAF\xe9");  // only a to z change
}

struct StorableCase {
  const char* name;
  TMARecord record;
  bool storable;
  const char* storedKey;
};

TEST(ArchiveKeyTest, RecordsAreTidiedAndJudged) {
  const std::string longKey(8191, 'k');
  const std::string tooLongKey(8192, 'k');
  const std::string bigText(65535 - 24 - 4 - 1, 't');  // exactly one full area with key "k"
  StorableCase cases[] = {
      {"spaces", TMARecord("  good  morning ", " one ", "", ""), true, "good morning"},
      {"all blank key", TMARecord(" \t ", "one", "", ""), false, ""},
      {"no further text", TMARecord("key", "  ", "", "\t"), false, "key"},
      {"third text only", TMARecord("key", "", "", "three"), true, "key"},
      {"NUL in a text", TMARecord("key", std::string("a\0b", 3), "", ""), false, "key"},
      {"longest key", TMARecord(longKey, "t", "", ""), true, longKey.c_str()},
      {"key too long for the tries", TMARecord(tooLongKey, "t", "", ""), false, tooLongKey.c_str()},
      {"fills one area", TMARecord("k", bigText, "", ""), true, "k"},
      {"passes one area", TMARecord("k", bigText + "t", "", ""), false, "k"},
  };
  for (StorableCase& c : cases) {
    EXPECT_EQ(NormalizeArchiveRecord(c.record), c.storable) << c.name;
    EXPECT_EQ(c.record.Text(0), c.storedKey) << c.name;
  }
  TMARecord trimmed("k", " one ", "\ttwo", "three \n");
  ASSERT_TRUE(NormalizeArchiveRecord(trimmed));
  EXPECT_EQ(trimmed.Text(1), "one");
  EXPECT_EQ(trimmed.Text(2), "two");
  EXPECT_EQ(trimmed.Text(3), "three");
  EXPECT_EQ(ArchiveRecordSpace(trimmed), 24u + 2 + 4 + 4 + 6);
}

}  // namespace
