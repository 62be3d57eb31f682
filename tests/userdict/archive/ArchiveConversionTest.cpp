// Conversion of version-3 archives: in place, with a backup, refused in mode 1, and never
// destroying the only copy.
#include "userdict/archive/ArchiveChecker.h"

#include "support/TempDirectory.h"
#include "userdict/archive/TBE_Archive.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Lists the archive's directory at every step, to see where the conversion writes.
class DirectoryWatcher : public TBE_BusyIndicator {
public:
  // Lists one directory on each Tick and adds the names to a set, so a file that exists for only
  // part of an operation still shows up afterwards, provided a tick falls within its lifetime.
  explicit DirectoryWatcher(std::string directory) : directory_(std::move(directory)) {}
  void Tick() override {
    for (const auto& entry : std::filesystem::directory_iterator(directory_)) {
      seen.insert(entry.path().filename().string());
    }
  }
  // Grows over all ticks and is never cleared, so it answers "was this name ever there", not "is
  // it there now".
  std::set<std::string> seen;

private:
  std::string directory_;
};

// Each test starts from the same version-3 file in its own temporary directory. The tests compare
// whole files and whole directory listings, so a stray file or a single changed byte fails them.
class ArchiveConversionTest : public ::testing::Test {
protected:
  void SetUp() override {
    path_ = directory_.File("memory.tma");
    // Five records go in, but only three may come out: index 2 ("gone") is laid down as a free
    // area, and the blank key leaves nothing to look up. The double space in "good  morning" shows
    // that conversion tidies keys too.
    old_ = BuildVersion3File({TMARecord("cat", "gato", "", ""),
                              TMARecord("good  morning", "buenos dias", "", ""),
                              TMARecord("gone", "borrado", "", ""),
                              TMARecord("  ", "no key", "", ""),
                              TMARecord("dog", "perro", "", "canine")},
                             {2});
    WriteBytes(path_, old_);
  }

  // Returned as a set so that a test can demand the exact content of the directory, which also
  // catches temporary files left behind.
  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory_.Path())) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  // Checks the result twice: from the bytes on disk through the checker, then through the still
  // open object, which must have moved on to the converted file.
  void ExpectConverted(TBE_Archive& archive) {
    const ArchiveCheck check = CheckArchiveFile(path_);
    ASSERT_EQ(check.fault, "");
    ASSERT_EQ(check.records.size(), 3u);
    EXPECT_EQ(check.records.at("GOOD MORNING").record.Text(0), "good morning");
    EXPECT_EQ(check.records.at("DOG").record.Text(3), "canine");
    EXPECT_EQ(check.records.count("GONE"), 0u);
    TMARecord record;
    // The mixed case and the last argument, false, send this lookup through the backward trie, so
    // that both the case folding and the second trie of the new file are used.
    std::string key = "Cat";
    EXPECT_TRUE(archive.FindRecord(key, record, false));
    EXPECT_EQ(record.Text(1), "gato");
  }

  TempDirectory directory_;
  std::string path_;
  std::vector<uint8_t> old_;
};

TEST_F(ArchiveConversionTest, ModeOneRefusesAnOldFileAndLeavesItAlone) {
  TBE_Archive archive;
  // Opening a version-3 file succeeds; the refusal comes from the check and from each operation.
  archive.Open(path_);
  EXPECT_THROW(archive.CheckAndRepair(1), TBE_File::TBEOldArchiveFormatErrorException);
  TMARecord record;
  std::string key = "cat";
  EXPECT_THROW(archive.FindRecord(key, record, true), TBE_File::TBEOldArchiveFormatErrorException);
  EXPECT_THROW(archive.AddRecord(key, record), TBE_File::TBEOldArchiveFormatErrorException);
  EXPECT_EQ(ReadBytes(path_), old_);
  EXPECT_EQ(Files(), (std::set<std::string>{"memory.tma"}));
}

TEST_F(ArchiveConversionTest, ModeTwoConvertsInPlaceThroughATemporaryFileBesideIt) {
  DirectoryWatcher watcher(directory_.Path());
  TBE_Archive archive(&watcher);
  archive.Open(path_);
  ASSERT_TRUE(archive.CheckAndRepair(2));
  ExpectConverted(archive);
  EXPECT_EQ(Files(), (std::set<std::string>{"memory.tma"}));
  bool sawTemporary = false;
  // rfind with start position 0 can match only at the beginning, so this is a prefix test;
  // whatever follows "convert-" is left open.
  for (const std::string& name : watcher.seen) {
    sawTemporary = sawTemporary || name.rfind("memory.tma.convert-", 0) == 0;
  }
  EXPECT_TRUE(sawTemporary) << "the new archive is built in the archive's own directory";
  // The object now works on the new file.
  TMARecord record("new", "nuevo", "", "");
  std::string key = "new";
  EXPECT_TRUE(archive.AddRecord(key, record));
  EXPECT_EQ(CheckArchiveFile(path_).records.size(), 4u);
}

TEST_F(ArchiveConversionTest, OtherModesKeepABackupFirst) {
  TBE_Archive archive;
  archive.Open(path_);
  ASSERT_TRUE(archive.CheckAndRepair(0));
  ExpectConverted(archive);
  // The backup is the old name with "35" put before the extension, and it must equal the version-3
  // bytes exactly.
  EXPECT_EQ(ReadBytes(directory_.File("memory35.tma")), old_);
  EXPECT_EQ(Files(), (std::set<std::string>{"memory.tma", "memory35.tma"}));
}

TEST_F(ArchiveConversionTest, BackupsAreMadeOnlyForTmaNamesAndNeverOverwritten) {
  {
    // The extension is matched in either case, but the backup gets a lower-case one: OLD.TMA gives
    // OLD35.tma. Mode 3 takes the same backup path as mode 0.
    const std::string upper = directory_.File("OLD.TMA");
    WriteBytes(upper, old_);
    TBE_Archive archive;
    archive.Open(upper);
    ASSERT_TRUE(archive.CheckAndRepair(3));
    EXPECT_EQ(ReadBytes(directory_.File("OLD35.tma")), old_);
  }
  {
    const std::string other = directory_.File("memory.dat");
    WriteBytes(other, old_);
    TBE_Archive archive;
    archive.Open(other);
    // No backup name can be formed from ".dat", so the conversion must stop before it touches the
    // file.
    EXPECT_THROW(archive.CheckAndRepair(0), TBE_Archive::TBEBackupNameErrorException);
    EXPECT_EQ(ReadBytes(other), old_);
  }
  const std::string backup = directory_.File("memory35.tma");
  WriteBytes(backup, {'k', 'e', 'e', 'p'});
  TBE_Archive archive;
  archive.Open(path_);
  // A plain try block is used because the code and the file name matter as well as the type: the
  // error must name the backup, not the archive.
  try {
    archive.CheckAndRepair(0);
    ADD_FAILURE() << "an existing backup was overwritten";
  } catch (const FileException& error) {
    EXPECT_EQ(error.Code(), 17);
    EXPECT_EQ(std::string(error.FileName()), backup);
  }
  EXPECT_EQ(ReadBytes(backup), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
  EXPECT_EQ(ReadBytes(path_), old_);
}

TEST_F(ArchiveConversionTest, ADamagedOldFileIsNotReplaced) {
  std::vector<uint8_t> damaged = old_;
  // Header offset 16 gives the first record area, and the first two bytes of an area give its
  // size, so their sum is where the second area starts. A size of zero there leaves a walk from
  // area to area no way forward.
  const uint32_t secondArea = HeaderU32(damaged, 16) + HeaderU16(damaged, HeaderU32(damaged, 16));
  PutBigEndian16(damaged, secondArea, 0);
  WriteBytes(path_, damaged);
  TBE_Archive archive;
  archive.Open(path_);
  // Damage is reported by returning false, not by an exception, and the damaged bytes stay as the
  // only copy, with no half-built file beside them.
  EXPECT_FALSE(archive.CheckAndRepair(2));
  EXPECT_EQ(ReadBytes(path_), damaged);
  EXPECT_EQ(Files(), (std::set<std::string>{"memory.tma"}));
}

}  // namespace
