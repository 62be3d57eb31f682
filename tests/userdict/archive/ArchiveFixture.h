// Test support: an archive in a fresh temporary directory, with short forms of the operations.
#pragma once

#include "support/TempDirectory.h"
#include "userdict/archive/ArchiveChecker.h"
#include "userdict/archive/TBE_Archive.h"

#include <gtest/gtest.h>

#include <string>

class ArchiveFixture : public ::testing::Test {
protected:
  void SetUp() override {
    path_ = directory_.File("memory.tma");
    archive_.Open(path_);
  }

  bool Add(const std::string& key, const std::string& text1, const std::string& text2 = "",
           const std::string& text3 = "") {
    TMARecord record(key, text1, text2, text3);
    std::string keyCopy = key;
    return archive_.AddRecord(keyCopy, record);
  }

  // The record stored under key (found in the forward trie), or an empty record.
  TMARecord Find(const std::string& key, bool forward = true) {
    TMARecord record;
    std::string keyCopy = key;
    if (!archive_.FindRecord(keyCopy, record, forward)) return TMARecord();
    return record;
  }

  bool Delete(const std::string& key) {
    TMARecord record = Find(key);
    return archive_.DeleteRecord(record);
  }

  std::vector<uint8_t> Bytes() const { return ReadBytes(path_); }

  // Checks the file and returns its records by lookup key.
  ArchiveCheck Checked() {
    ArchiveCheck check = CheckArchiveFile(path_);
    EXPECT_EQ(check.fault, "");
    return check;
  }

  TempDirectory directory_;
  std::string path_;
  TBE_Archive archive_;
};
