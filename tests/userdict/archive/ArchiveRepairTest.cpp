// The check of current-format archives: rebuilt tries, damage, wrong counts and kept copies.
#include "userdict/archive/ArchiveFixture.h"

#include <filesystem>

namespace {

// Answers with a fixed number and remembers what it was asked.
class RecordingHelper : public TBEFile_Helper {
public:
  explicit RecordingHelper(int32_t answer) : answer_(answer) {}
  int32_t Ask(int32_t code, const char* text1, const char* text2, const char*,
              const char*) override {
    asked.push_back(std::to_string(code) + " " + text1 + " " + text2);
    return answer_;
  }
  std::vector<std::string> asked;

private:
  int32_t answer_;
};

class ArchiveRepairTest : public ArchiveFixture {
protected:
  void SetUp() override {
    ArchiveFixture::SetUp();
    for (const char* key : {"cat", "dog", "bird", "fish", "horse"}) {
      ASSERT_TRUE(Add(key, std::string("el ") + key));
    }
    archive_.Close();
    sound_ = Bytes();
    // The records lie back to back from the end of the table, in the order they were added.
    uint32_t area = HeaderU32(sound_, 16);
    while (area < sound_.size()) {
      areas_.push_back(area);
      area += HeaderU16(sound_, area);
    }
  }

  // Writes bytes as the archive with its update flag set, and opens it.
  void OpenDamaged(std::vector<uint8_t> bytes, TBEFile_Helper* helper = nullptr) {
    PutBigEndian16(bytes, 8, 1);
    WriteBytes(path_, bytes);
    damaged_ = bytes;
    repaired_ = std::make_unique<TBE_Archive>(nullptr, helper);
    repaired_->Open(path_);
  }

  std::vector<std::string> DamagedCopies() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory_.Path())) {
      const std::string name = entry.path().filename();
      if (name.rfind("memory.tma.damaged-", 0) == 0) names.push_back(entry.path());
    }
    return names;
  }

  std::vector<std::string> KeysOf(const ArchiveCheck& check) {
    std::vector<std::string> keys;
    for (const auto& [key, record] : check.records) keys.push_back(key);
    return keys;
  }

  std::vector<uint8_t> sound_;
  std::vector<uint8_t> damaged_;
  std::vector<uint32_t> areas_;
  std::unique_ptr<TBE_Archive> repaired_;
};

TEST_F(ArchiveRepairTest, AZeroSizeAreaKeepsTheRecordsBeforeItAndACopyOfTheFile) {
  std::vector<uint8_t> bytes = sound_;
  PutBigEndian16(bytes, areas_[2], 0);  // "bird"
  OpenDamaged(bytes);
  KestromTBEFile_Helper helper;
  EXPECT_NO_THROW(helper.Rebuild(*repaired_, path_));

  const std::vector<uint8_t> after = Bytes();
  EXPECT_EQ(HeaderU16(after, 8), 0);
  EXPECT_EQ(HeaderU32(after, 44), 2u);
  const ArchiveCheck check = Checked();
  EXPECT_EQ(KeysOf(check), (std::vector<std::string>{"CAT", "DOG"}));
  // The rest of the file is one free area.
  EXPECT_EQ(check.freeAreas, 1u);
  EXPECT_EQ(HeaderU32(after, 36), areas_[2]);
  EXPECT_EQ(HeaderU16(after, areas_[2]), sound_.size() - areas_[2]);
  const std::vector<std::string> copies = DamagedCopies();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(ReadBytes(copies[0]), damaged_);

  std::string key = "cat";
  TMARecord record;
  EXPECT_TRUE(repaired_->FindRecord(key, record, false));
}

TEST_F(ArchiveRepairTest, TheHelperIsAskedAndARefusalLeavesTheFileAsItWas) {
  std::vector<uint8_t> bytes = sound_;
  PutBigEndian16(bytes, areas_[3], 0);  // "fish"
  RecordingHelper refusing(0);
  OpenDamaged(bytes, &refusing);
  EXPECT_FALSE(repaired_->CheckAndRepair(1));
  EXPECT_EQ(refusing.asked, (std::vector<std::string>{"5 3 5"}));
  EXPECT_FALSE(repaired_->IsOpen());
  EXPECT_EQ(Bytes(), damaged_);
  EXPECT_TRUE(DamagedCopies().empty());

  OpenDamaged(bytes, &refusing);
  KestromTBEFile_Helper rebuilder;
  try {
    rebuilder.Rebuild(*repaired_, path_);
    ADD_FAILURE() << "the refused rebuild did not throw";
  } catch (const TBE_Archive::TBEFileRebuildErrorException& error) {
    EXPECT_EQ(std::string(error.FileName()), path_);
    EXPECT_EQ(error.Code(), 0);
  }
}

TEST_F(ArchiveRepairTest, RecordCountsAreSetToTheRecordsFound) {
  for (const uint32_t claimed : {50u, 1u, 0u}) {
    std::vector<uint8_t> bytes = sound_;
    PutBigEndian32(bytes, 44, claimed);
    OpenDamaged(bytes);
    EXPECT_TRUE(repaired_->CheckAndRepair(1)) << claimed;
    EXPECT_EQ(HeaderU32(Bytes(), 44), 5u) << claimed;
    EXPECT_EQ(Checked().records.size(), 5u) << claimed;
  }
  EXPECT_TRUE(DamagedCopies().empty());
}

TEST_F(ArchiveRepairTest, AnAreaThatDoesNotLoadIsFreedAndTheScanGoesOn) {
  std::vector<uint8_t> bytes = sound_;
  PutBigEndian16(bytes, areas_[1] + 16, 99);  // "dog": the key no longer starts at 24
  OpenDamaged(bytes);
  EXPECT_TRUE(repaired_->CheckAndRepair(1));
  const ArchiveCheck check = Checked();
  EXPECT_EQ(KeysOf(check), (std::vector<std::string>{"BIRD", "CAT", "FISH", "HORSE"}));
  EXPECT_EQ(check.freeAreas, 1u);
  EXPECT_EQ(DamagedCopies().size(), 1u);
}

TEST_F(ArchiveRepairTest, LostTriesAndListsAreRebuiltFromTheAreas) {
  std::vector<uint8_t> bytes = sound_;
  std::fill(bytes.begin() + 12, bytes.begin() + 48, 0xAB);  // every header field after the flag
  std::fill(bytes.begin() + 48, bytes.begin() + areas_[0], 0xCD);
  // The table end is lost too; the scan starts at the first plausible place it finds.
  PutBigEndian32(bytes, 16, areas_[0]);
  OpenDamaged(bytes);
  EXPECT_TRUE(repaired_->CheckAndRepair(1));
  EXPECT_EQ(Checked().records.size(), 5u);
}

TEST_F(ArchiveRepairTest, ATailLongerThanOneAreaBecomesSeveralFreeAreas) {
  std::vector<uint8_t> bytes = sound_;
  bytes.resize(bytes.size() + 100000, 0);  // an area of size 0, then zeros
  OpenDamaged(bytes);
  EXPECT_TRUE(repaired_->CheckAndRepair(1));
  const ArchiveCheck check = Checked();
  EXPECT_EQ(check.records.size(), 5u);
  EXPECT_EQ(check.freeAreas, 2u);
  EXPECT_EQ(Bytes().size(), bytes.size());
}

TEST_F(ArchiveRepairTest, DuplicateKeysLeftByAnInterruptionKeepTheFirst) {
  std::vector<uint8_t> bytes = sound_;
  // A second copy of "cat" with other texts, appended as an interrupted update would leave it.
  std::vector<uint8_t> copy(bytes.begin() + areas_[0], bytes.begin() + areas_[1]);
  copy[copy.size() - 4] = 'X';  // "el caX": the texts end with text 1's NUL and two empty texts
  bytes.insert(bytes.end(), copy.begin(), copy.end());
  OpenDamaged(bytes);
  EXPECT_TRUE(repaired_->CheckAndRepair(1));
  const ArchiveCheck check = Checked();
  EXPECT_EQ(check.records.size(), 5u);
  EXPECT_EQ(check.records.at("CAT").record.Text(1), "el cat");
  EXPECT_EQ(check.freeAreas, 1u);
  EXPECT_TRUE(DamagedCopies().empty());
}

}  // namespace
