// Whole-file replacement: the new content arrives complete or not at all.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/ReplaceFile.h"
#include "support/ChildProcess.h"
#include "support/TempDirectory.h"

using namespace platform;

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> Bytes(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

std::vector<std::string> Names(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

TEST(ReplaceFile, ReplacesTheWholeContentAndKeepsThePermissions) {
  TempDirectory folder;
  const std::string path = folder.File("weights.xml");
  std::ofstream(path) << "a much longer old content than the new one";
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);

  ASSERT_EQ(ReplaceFileContents(path, Bytes("new")), 0);
  EXPECT_EQ(ReadAll(path), "new");
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"weights.xml"});

  // A missing file is made.
  ASSERT_EQ(ReplaceFileContents(folder.File("fresh"), Bytes("")), 0);
  EXPECT_TRUE(std::filesystem::is_regular_file(folder.File("fresh")));
}

TEST(ReplaceFile, AFailedWriteLeavesTheOldFileAndNoCopy) {
  TempDirectory folder;
  const std::string path = folder.File("weights.xml");
  std::ofstream(path) << "old content";

  // The new content is larger than the child may write.
  const int result = RunInChildProcess([&path] {
    if (!LimitFileSizeInChild(64)) return 1;
    if (ReplaceFileContents(path, std::vector<uint8_t>(4096, 'x')) != -1) return 2;
    return errno == EFBIG ? 0 : 3;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadAll(path), "old content");
  EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"weights.xml"});
}

TEST(ReplaceFile, AMissingDirectoryFails) {
  TempDirectory folder;
  errno = 0;
  EXPECT_EQ(ReplaceFileContents(folder.File("absent/weights.xml"), Bytes("x")), -1);
  EXPECT_EQ(errno, ENOENT);
}

}  // namespace
