// New archives, the header checks of opening, and the update flag.
#include "userdict/archive/ArchiveFixture.h"

#include "support/ChildProcess.h"
#include "userdict/archive/ArchiveLayout.h"

#include <sys/stat.h>

#include <cstring>
#include <filesystem>

namespace {

using ArchiveFileTest = ArchiveFixture;

TEST_F(ArchiveFileTest, NewArchiveHasTheHeaderAndTwoThousandFreeNodes) {
  const std::vector<uint8_t> bytes = Bytes();
  // The 48-byte header plus 2000 nodes of 20 bytes each: 48 + 40000 = 40048, which is also where
  // the record areas will begin.
  ASSERT_EQ(bytes.size(), 40048u);
  EXPECT_EQ(std::memcmp(bytes.data(), "0.4 ", 4), 0);
  // Wide fields are four bytes and the others two, all big-endian. The value 48 is the offset of
  // the first node and 40048 the end of the node table, equal to the file size while there are no
  // records.
  const struct {
    uint32_t offset;
    uint32_t value;
    bool wide;
  } fields[] = {{4, 4, false},      {6, 1, false},      {8, 0, false},  {10, 0, false},
                {12, 48, true},     {16, 40048, true},  {20, 0, true},  {24, 0, true},
                {28, 0, true},      {32, 48, true},     {36, 0, true},  {40, 40048, true},
                {44, 0, true}};
  for (const auto& field : fields) {
    EXPECT_EQ(field.wide ? HeaderU32(bytes, field.offset) : HeaderU16(bytes, field.offset),
              field.value)
        << "header offset " << field.offset;
  }
  // Free nodes are chained through their parent field: the node at 48 names the next at 48 + 20 =
  // 68, and the last, at 48 + 1999 * 20 = 40028, ends the chain with 0.
  EXPECT_EQ(ReadNodeFields(bytes, 48), (NodeFields{0, 68, 0, 0, 0}));
  EXPECT_EQ(ReadNodeFields(bytes, 40028), (NodeFields{0, 0, 0, 0, 0}));
  const ArchiveCheck check = Checked();
  EXPECT_EQ(check.freeNodes, 2000u);
  EXPECT_TRUE(check.records.empty());
  // Nothing but the archive is left in the directory.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory_.Path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(ArchiveFileTest, AnExistingArchiveOpensWithItsRecords) {
  ASSERT_TRUE(Add("cat", "gato"));
  // The fixture's own archive is still open on the same file, so this also shows two objects in
  // one process sharing it.
  TBE_Archive other;
  other.Open(path_);
  TMARecord record;
  std::string key = "CAT";
  EXPECT_TRUE(other.FindRecord(key, record, false));
  EXPECT_EQ(record.Text(1), "gato");
}

TEST_F(ArchiveFileTest, FilesThatAreNoArchiveAreRefusedUnchanged) {
  std::vector<uint8_t> good = Bytes();
  std::vector<uint8_t> version5 = good;
  PutBigEndian16(version5, 4, 5);
  std::vector<uint8_t> badSignature = good;
  badSignature[0] = 'X';
  // Each reason is a fragment that must occur in the exception's message, so rewording those
  // messages means changing this table. The 47-byte case is one byte short of a header.
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {"empty", {}, "shorter than the 48-byte header"},
      {"short", std::vector<uint8_t>(good.begin(), good.begin() + 47), "shorter than the 48-byte"},
      {"signature", badSignature, "signature is not \"0.4 \""},
      {"newer version", version5, "format version 5 is not 1 to 4"},
  };
  for (const auto& c : cases) {
    const std::string path = directory_.File(std::string(c.name) + ".tma");
    WriteBytes(path, c.bytes);
    TBE_Archive archive;
    try {
      archive.Open(path);
      ADD_FAILURE() << c.name << " opened";
    } catch (const TBE_Archive::TBENotAnArchiveErrorException& error) {
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos)
          << c.name << ": " << error.what();
      EXPECT_EQ(std::string(error.FileName()), path);
    }
    // A refused file must leave the object closed. The empty case matters most for the next check:
    // a missing file is created as a new archive, but an existing empty one must not be filled in.
    EXPECT_FALSE(archive.IsOpen());
    EXPECT_EQ(ReadBytes(path), c.bytes) << c.name;
  }
  TBE_Archive archive;
  EXPECT_THROW(archive.Open(directory_.Path()), FileException);
  EXPECT_THROW(archive.Open(directory_.File("missing/memory.tma")), FileException);
}

TEST_F(ArchiveFileTest, ClosedArchivesRefuseEveryOperation) {
  archive_.Close();
  TMARecord record("key", "text", "", "");
  std::string key = "key";
  EXPECT_THROW(archive_.FindRecord(key, record, true), TBE_File::TBEFileNotOpenErrorException);
  EXPECT_THROW(archive_.AddRecord(key, record), TBE_File::TBEFileNotOpenErrorException);
  EXPECT_THROW(archive_.UpdateRecord(record), TBE_File::TBEFileNotOpenErrorException);
  EXPECT_THROW(archive_.DeleteRecord(record), TBE_File::TBEFileNotOpenErrorException);
  EXPECT_THROW(archive_.CheckAndRepair(1), TBE_File::TBEFileNotOpenErrorException);
  uint8_t byte = 0;
  EXPECT_THROW(archive_.Read(0, &byte, 1), TBE_File::TBEFileNotOpenErrorException);
}

TEST_F(ArchiveFileTest, AnInterruptedUpdateLeavesTheFlagSetAndTheFileRefusedUntilChecked) {
  ASSERT_TRUE(Add("cat", "gato"));
  // _Exit ends the child without running destructors, so nothing can close the update and clear
  // the flag. The return after it is never reached and only gives the lambda its int result; exit
  // code 7 proves that BeginUpdate came back.
  const int exitCode = RunInChildProcess([&] {
    TBE_Archive child;
    child.Open(path_);
    child.BeginUpdate();
    std::_Exit(7);
    return 0;
  });
  ASSERT_EQ(exitCode, 7);
  EXPECT_EQ(HeaderU16(Bytes(), 8), 1);

  TBE_Archive reopened;
  reopened.Open(path_);
  TMARecord record;
  std::string key = "cat";
  // Opening succeeds with the flag set; it is the operation that refuses. The object stays open
  // after this refusal, so the same one can then run the check that clears the flag.
  EXPECT_THROW(reopened.FindRecord(key, record, true), TBE_File::TBEBadFileErrorException);
  EXPECT_TRUE(reopened.CheckAndRepair(1));
  EXPECT_EQ(HeaderU16(Bytes(), 8), 0);
  EXPECT_TRUE(reopened.FindRecord(key, record, true));
  EXPECT_EQ(Checked().records.size(), 1u);
}

TEST_F(ArchiveFileTest, NestedUpdatesWriteTheFlagOnlyAtTheOutermostLevel) {
  archive_.BeginUpdate();
  archive_.BeginUpdate();
  EXPECT_EQ(archive_.UpdateDepth(), 2u);
  archive_.EndUpdate();
  // The first EndUpdate only lowers the depth from 2 to 1, so the flag on disk must still be set.
  EXPECT_EQ(HeaderU16(Bytes(), 8), 1);
  archive_.EndUpdate();
  EXPECT_EQ(HeaderU16(Bytes(), 8), 0);
  EXPECT_EQ(archive_.UpdateDepth(), 0u);
}

TEST_F(ArchiveFileTest, NodeOffsetsOutsideTheTableMarkTheFileAndCloseIt) {
  ASSERT_TRUE(Add("cat", "gato"));
  archive_.Close();
  // A node offset must be 48 plus a multiple of 20 and below 40048: 50 falls between nodes, 40048
  // is just past the last, and 28 lies in the header. A record offset must lie behind the node
  // table and within the file.
  const struct {
    const char* name;
    uint32_t offset;
    uint32_t value;
  } damages[] = {
      {"top between nodes", 20, 50},
      {"top in the record region", 20, 40048},
      {"top in the header", 20, 28},
      {"record past the end", 48, 0xFFFFFF00u},
      {"record inside the node table", 48, 68},
  };
  const std::vector<uint8_t> sound = Bytes();
  const uint32_t top = HeaderU32(sound, 20);
  for (const auto& damage : damages) {
    std::vector<uint8_t> bytes = sound;
    // Offset 48 in the table is a marker for the record field of the top node, which is the node's
    // first field, so the write goes to wherever header offset 20 points. Other offsets are used
    // as they are.
    PutBigEndian32(bytes, damage.offset == 48 ? top : damage.offset, damage.value);
    WriteBytes(path_, bytes);
    TBE_Archive archive;
    archive.Open(path_);
    TMARecord record;
    std::string key = "cat";
    EXPECT_THROW(archive.FindRecord(key, record, true), TBE_File::TBEBadFileErrorException)
        << damage.name;
    // Unlike a file merely found with its flag set, damage met during a search closes the object.
    // It also sets the flag on disk, so later users are refused until the file is checked.
    EXPECT_FALSE(archive.IsOpen()) << damage.name;
    EXPECT_EQ(HeaderU16(Bytes(), 8), 1) << damage.name;
  }
}

}  // namespace
