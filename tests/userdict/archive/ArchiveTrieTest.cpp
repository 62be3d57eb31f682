// Adding, finding, replacing and deleting records, and the shape of both tries.
#include "userdict/archive/ArchiveFixture.h"

#include "userdict/archive/ArchiveKey.h"

namespace {

using ArchiveTrieTest = ArchiveFixture;

// Stands in a node's bit field when the node has no bit to test. The first record's node carries
// it in each trie and keeps it when a second record puts a new top above it.
constexpr uint32_t kLeaf = 0xFFFF;

TEST_F(ArchiveTrieTest, FirstRecordIsTheLeafTopOfEachTrie) {
  ASSERT_TRUE(Add("CAT", "gato"));
  const std::vector<uint8_t> bytes = Bytes();
  const uint32_t forwardTop = HeaderU32(bytes, 20);
  const uint32_t backwardTop = HeaderU32(bytes, 24);
  // The header takes 48 bytes and the new node table 2000 nodes of 20 bytes, so the first record
  // area starts at 48 + 2000 * 20 = 40048.
  const uint32_t area = 40048;
  // Bit 0 forward is the top bit of 'C' (0); backward the low bit of 'T' (0x54: 0).
  EXPECT_EQ(ReadNodeFields(bytes, forwardTop), (NodeFields{area, 0, forwardTop, 0, kLeaf}));
  EXPECT_EQ(ReadNodeFields(bytes, backwardTop), (NodeFields{area, 0, backwardTop, 0, kLeaf}));
  // The area points back at its two nodes, the forward one at offset 4 and the backward one at
  // offset 8, so node and area must name each other.
  EXPECT_EQ(HeaderU32(bytes, 4 + area), forwardTop);
  EXPECT_EQ(HeaderU32(bytes, 8 + area), backwardTop);
  EXPECT_EQ(HeaderU32(bytes, 44), 1u);
  EXPECT_EQ(HeaderU32(bytes, 40), bytes.size());
  Checked();
}

TEST_F(ArchiveTrieTest, SecondRecordMakesANewTopAtTheCriticalBit) {
  // Bits count from 0 across the whole key: forward from the top bit of the first byte, backward
  // from the low bit of the last. CAT and HAT share T and A from the end, 16 bits, then differ in
  // the low bit of C and H, which gives 16. CAT and CAB share 16 bits from the front, and the
  // highest set bit of 0x16 has index 3, which gives 19; its lowest set bit gives backward bit 1.
  const struct {
    const char* first;
    const char* second;
    uint32_t forwardBit;
    uint32_t backwardBit;
  } cases[] = {
      {"CAT", "HAT", 4, 16},  // 'C' 0x43 ^ 'H' 0x48 = 0x0B
      {"CAT", "BAT", 7, 16},
      {"CAT", "CAB", 19, 1},  // 'T' 0x54 ^ 'B' 0x42 = 0x16
  };
  for (const auto& c : cases) {
    // Each case needs an archive of its own, so that its first record lies at 40048 again and its
    // second one makes the top.
    MemoryTempDirectory directory;
    TBE_Archive archive;
    archive.Open(directory.File("shape.tma"));
    for (const char* key : {c.first, c.second}) {
      TMARecord record(key, "text", "", "");
      std::string keyCopy = key;
      ASSERT_TRUE(archive.AddRecord(keyCopy, record));
    }
    // The archive is still open here, so the shape is only right if AddRecord has already written
    // it to the file.
    const std::vector<uint8_t> bytes = ReadBytes(directory.File("shape.tma"));
    for (const bool forward : {true, false}) {
      const uint32_t top = HeaderU32(bytes, forward ? 20 : 24);
      const NodeFields topFields = ReadNodeFields(bytes, top);
      const uint32_t bit = forward ? c.forwardBit : c.backwardBit;
      // The second key's own bit picks the child through which its node names itself; the old leaf
      // hangs on the other. For HAT, 0x48 is 0100 1000 and bit 4 is 1, so child 1 is the node
      // itself and child 0 is CAT's node.
      const int side = ArchiveKeyBit(c.second, bit, forward);
      EXPECT_EQ(topFields.bit, bit) << c.second << (forward ? " forward" : " backward");
      EXPECT_EQ(topFields.parent, 0u);
      const uint32_t self = side == 0 ? topFields.child0 : topFields.child1;
      const uint32_t old = side == 0 ? topFields.child1 : topFields.child0;
      EXPECT_EQ(self, top);
      const NodeFields oldFields = ReadNodeFields(bytes, old);
      EXPECT_EQ(oldFields.parent, top);
      EXPECT_EQ(oldFields.bit, kLeaf);
      EXPECT_EQ(oldFields.record, 40048u);  // the first record's area
    }
    EXPECT_EQ(CheckArchiveFile(directory.File("shape.tma")).fault, "");
  }
}

TEST_F(ArchiveTrieTest, AddFindAndDeleteInBothTries) {
  // C, CA, CAT, CATS and CATALOGUE share beginnings while AT, CAT, HAT and BAT share endings, so
  // both tries have to part keys that contain one another. All twelve stay distinct when case is
  // ignored.
  const char* keys[] = {"CAT", "HAT", "BAT", "CATS", "AT", "A", "CATALOGUE", "bat cave",
                        "zebra", "Z", "ca", "c"};
  for (const char* key : keys) ASSERT_TRUE(Add(key, std::string("t-") + key)) << key;
  EXPECT_EQ(Checked().records.size(), std::size(keys));
  const struct {
    const char* query;
    const char* found;  // null: no hit
  } finds[] = {
      {"cat", "CAT"},   {"  Cats ", "CATS"}, {"BAT CAVE", "bat cave"}, {"CA", "ca"},
      {"CATA", nullptr}, {"DOG", nullptr},  {"", nullptr},            {"ATS", nullptr},
  };
  for (const bool forward : {true, false}) {
    for (const auto& find : finds) {
      TMARecord record;
      // FindRecord rewrites the key it is given, so every search starts from a fresh copy.
      std::string key = find.query;
      EXPECT_EQ(archive_.FindRecord(key, record, forward), find.found != nullptr)
          << find.query << (forward ? " forward" : " backward");
      if (find.found != nullptr) {
        EXPECT_EQ(record.Text(0), find.found);
      }
    }
  }
  // Deleting in an order that meets leaves, inner nodes and the top.
  const char* deletions[] = {"CATS", "CAT", "Z", "A", "zebra", "HAT", "CATALOGUE", "c"};
  std::size_t left = std::size(keys);
  for (const char* key : deletions) {
    ASSERT_TRUE(Delete(key)) << key;
    --left;
    // The file is checked after each deletion, because a node linked wrongly by one deletion could
    // vanish with the next.
    const ArchiveCheck check = Checked();
    EXPECT_EQ(check.records.size(), left) << key;
    EXPECT_EQ(check.records.count(ArchiveLookupKey(key)), 0u) << key;
    for (const bool forward : {true, false}) {
      TMARecord record;
      std::string query = key;
      EXPECT_FALSE(archive_.FindRecord(query, record, forward)) << key;
    }
  }
  // Twelve keys less eight deletions leave these four, which must still be reachable through the
  // backward trie with their own texts.
  for (const char* key : {"BAT", "AT", "bat cave", "ca"}) {
    EXPECT_EQ(Find(key, false).Text(1), std::string("t-") + key);
  }
}

TEST_F(ArchiveTrieTest, DeletingTheOnlyRecordEmptiesBothTries) {
  ASSERT_TRUE(Add("CAT", "gato"));
  TMARecord record = Find("cat");
  ASSERT_TRUE(archive_.DeleteRecord(record));
  // The caller's copy loses its node offsets, so it can't go on naming nodes that are back on the
  // free list.
  EXPECT_EQ(record.GetForwardNode(), 0u);
  EXPECT_EQ(record.GetBackwardNode(), 0u);
  const std::vector<uint8_t> bytes = Bytes();
  EXPECT_EQ(HeaderU32(bytes, 20), 0u);
  EXPECT_EQ(HeaderU32(bytes, 24), 0u);
  EXPECT_EQ(HeaderU32(bytes, 44), 0u);
  EXPECT_EQ(HeaderU16(bytes, 40048 + 2), 0);  // the area is free
  const ArchiveCheck check = Checked();
  // The record used one node in each trie; with both returned, all 2000 nodes of the table are
  // free again.
  EXPECT_EQ(check.freeNodes, 2000u);
  EXPECT_EQ(check.freeAreas, 1u);
  // A stale copy of a deleted record deletes nothing.
  record = Find("cat");
  EXPECT_FALSE(archive_.DeleteRecord(record));
}

TEST_F(ArchiveTrieTest, KeysAreStoredWithOneSpaceAndFoundWithoutCase) {
  ASSERT_TRUE(Add("good  morning", "buenos", "dias", ""));
  ASSERT_TRUE(Add("good morning", "buenos dias", "", ""));
  ArchiveCheck check = Checked();
  // The double space shrinks to one before the key is compared, so the second Add meets the first
  // record and replaces it. Text 2 turns from "dias" to empty, which shows that the texts are
  // replaced as a whole and not merged.
  ASSERT_EQ(check.records.size(), 1u);
  EXPECT_EQ(HeaderU32(Bytes(), 44), 1u);
  const TMARecord stored = check.records.at("GOOD MORNING").record;
  EXPECT_EQ(stored.Text(0), "good morning");
  EXPECT_EQ(stored.Text(1), "buenos dias");
  EXPECT_EQ(stored.Text(2), "");

  for (const bool forward : {true, false}) {
    TMARecord record;
    std::string key = "GOOD MORNING";
    EXPECT_TRUE(archive_.FindRecord(key, record, forward));
    EXPECT_EQ(record.Text(0), "good morning");
  }

  // The same key in other letters replaces the record and takes its spelling.
  ASSERT_TRUE(Add("GOOD MORNING", "hola"));
  check = Checked();
  ASSERT_EQ(check.records.size(), 1u);
  EXPECT_EQ(HeaderU32(Bytes(), 44), 1u);
  EXPECT_EQ(check.records.at("GOOD MORNING").record.Text(0), "GOOD MORNING");
  EXPECT_EQ(check.records.at("GOOD MORNING").record.Text(1), "hola");
}

TEST_F(ArchiveTrieTest, RecordsThatCannotBeStoredLeaveTheFileUnchanged) {
  ASSERT_TRUE(Add("cat", "gato"));
  const std::vector<uint8_t> before = Bytes();
  // In turn: a key of blanks, texts that are all blank, a text too long for the 16-bit area size
  // once key and header are added, and a key too long by itself. 9000 key bytes would make 72000
  // bits, beyond the leaf mark 0xFFFF.
  const TMARecord refused[] = {
      TMARecord("   ", "text", "", ""),
      TMARecord("key", "", " ", "\t"),
      TMARecord("key", std::string(65535, 'x'), "", ""),
      TMARecord(std::string(9000, 'k'), "text", "", ""),
  };
  for (TMARecord record : refused) {
    std::string key = record.Text(0);
    EXPECT_FALSE(archive_.AddRecord(key, record));
  }
  TMARecord stored = Find("cat");
  stored.SetText1(std::string(65535, 'x'));
  EXPECT_FALSE(archive_.UpdateRecord(stored));
  EXPECT_EQ(Bytes(), before);
}

TEST_F(ArchiveTrieTest, UpdateWritesAFreshAreaAndFreesTheOldOne) {
  ASSERT_TRUE(Add("cat", "gato"));
  ASSERT_TRUE(Add("dog", "perro"));
  TMARecord record = Find("cat");
  const uint32_t forwardNode = record.GetForwardNode();
  record.SetText1("gata");
  ASSERT_TRUE(archive_.UpdateRecord(record));
  EXPECT_EQ(record.GetForwardNode(), forwardNode);
  ArchiveCheck check = Checked();
  EXPECT_EQ(check.records.at("CAT").record.Text(1), "gata");
  // "gata" is as long as "gato" and would fit in place, yet the area changes: the old one stays
  // whole until the new one is written, so an interruption leaves at least one copy.
  EXPECT_NE(check.records.at("CAT").area, 40048u);
  EXPECT_EQ(check.freeAreas, 1u);

  // A new key moves the record; a key that exists merges into that record.
  record.SetKeyText("kitten");
  // The same record object is used for the next update without a new search, so UpdateRecord has
  // to leave valid node offsets in it.
  ASSERT_TRUE(archive_.UpdateRecord(record));
  EXPECT_EQ(record.Text(0), "kitten");
  record.SetKeyText("DOG");
  record.SetText1("perrito");
  ASSERT_TRUE(archive_.UpdateRecord(record));
  check = Checked();
  // Renaming "kitten" to a stored key removes its own record and overwrites the "dog" one, so two
  // records become one, spelled as the update spelled it.
  ASSERT_EQ(check.records.size(), 1u);
  EXPECT_EQ(check.records.at("DOG").record.Text(0), "DOG");
  EXPECT_EQ(check.records.at("DOG").record.Text(1), "perrito");

}

TEST_F(ArchiveTrieTest, RecordsThatAreNotStoredAreLeftAlone) {
  ASSERT_TRUE(Add("cat", "gato"));
  // Read after the Add, which took its nodes from this list; the head is now a well-placed node
  // that holds no record.
  const uint32_t freeNode = HeaderU32(Bytes(), 32);
  const std::vector<uint8_t> before = Bytes();
  // No node, a node of no table, a node between nodes, a free node, a node past the table.
  for (const uint32_t node : {0u, 12u, 50u, freeNode, 40048u}) {
    // The key "cat" is stored, so the refusals rest on the node offset alone. The table runs from
    // 48 to 40048 in steps of 20: 12 lies in the header, 50 is 2 bytes into the first node, and
    // 40048 is the first offset past the end.
    TMARecord record("cat", "gata", "", "");
    record.SetForwardNode(node);
    EXPECT_FALSE(archive_.UpdateRecord(record)) << node;
    EXPECT_FALSE(archive_.DeleteRecord(record)) << node;
  }
  EXPECT_TRUE(archive_.IsOpen());
  EXPECT_EQ(Bytes(), before);
}

TEST_F(ArchiveTrieTest, FindLeavesTheRecordAloneInAnEmptyArchiveAndLoadsTheEndOtherwise) {
  TMARecord record("mine", "kept", "", "");
  std::string key = "cat";
  EXPECT_FALSE(archive_.FindRecord(key, record, true));
  EXPECT_EQ(record.Text(0), "mine");
  ASSERT_TRUE(Add("cat", "gato"));
  key = "dog";
  EXPECT_FALSE(archive_.FindRecord(key, record, true));
  // A miss in a filled archive still overwrites the record, so callers must go by the return value
  // and not by what the record holds.
  EXPECT_EQ(record.Text(0), "cat");  // where the search ended
  EXPECT_EQ(key, "DOG");
}

}  // namespace
