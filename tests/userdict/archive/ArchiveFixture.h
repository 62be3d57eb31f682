// Test support: an archive in a fresh temporary directory, with short forms of the operations.
#pragma once

#include "userdict/archive/ArchiveChecker.h"
#include "userdict/archive/TBE_Archive.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

// A fresh directory, removed with its content at the end, in memory (/dev/shm) when the system
// has it: archives commit every change to disk, and thousands of commits on a real disk would
// make the long tests slow without testing anything more. Elsewhere, like TempDirectory.
class MemoryTempDirectory {
public:
  MemoryTempDirectory() {
    const char* base = std::getenv("TMPDIR");
    std::string folder = base != nullptr && *base != '\0' ? base : "/tmp";
    if (::access("/dev/shm", W_OK | X_OK) == 0) folder = "/dev/shm";
    std::string pattern = folder + "/engine-test-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~MemoryTempDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  MemoryTempDirectory(const MemoryTempDirectory&) = delete;
  MemoryTempDirectory& operator=(const MemoryTempDirectory&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
  std::string path_;
};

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

  MemoryTempDirectory directory_;
  std::string path_;
  TBE_Archive archive_;
};
