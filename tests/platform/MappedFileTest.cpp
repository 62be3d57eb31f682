// Read-only mappings of whole files, and the descriptors and mappings they leave behind.
#include "platform/MappedFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

using platform::MappedFile;

namespace {

// Gives each test a new directory of its own, so files written under the same name by different
// tests cannot meet.
class MappedFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "mapped-file-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable string, and pattern holds
    // the real name only after the call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Write(const std::string& name, const std::string& content) {
    const std::string path = (dir_ / name).string();
    // The temporary stream is closed at the end of this statement, so the content is on file
    // before the path is handed out. Binary mode keeps the bytes as given.
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

  // Counts the entries of /proc/self/fd. The listing has a descriptor open itself, which adds the
  // same one to every count, so only differences between two calls matter.
  static std::size_t OpenDescriptors() {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                                  std::filesystem::directory_iterator()));
  }

  static bool IsOpen(int descriptor) { return fcntl(descriptor, F_GETFD) != -1; }

  std::filesystem::path dir_;
};

TEST_F(MappedFileTest, MapsTheWholeFile) {
  // The length is explicit because of the embedded zero: 5 + 1 + 8 = 14 bytes, where the plain
  // literal would end after 5.
  const std::string content("bytes\0and more", 14);
  const MappedFile file = MappedFile::OpenReadOnly(Write("a.sdes", content));
  ASSERT_EQ(file.Size(), content.size());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.Data()), file.Size()), content);
  EXPECT_TRUE(IsOpen(file.Descriptor()));
}

// mmap refuses a length of zero, so an empty file is a case of its own: it must open with an empty
// view rather than throw.
TEST_F(MappedFileTest, EmptyFileHasAnEmptyView) {
  const MappedFile file = MappedFile::OpenReadOnly(Write("empty", ""));
  EXPECT_EQ(file.Size(), 0u);
  EXPECT_TRUE(file.Bytes().empty());
}

TEST_F(MappedFileTest, FailedOpensLeaveNothingBehind) {
  const std::size_t before = OpenDescriptors();
  try {
    MappedFile::OpenReadOnly((dir_ / "missing").string());
    ADD_FAILURE() << "opened a missing file";
  } catch (const std::system_error& error) {
    EXPECT_EQ(error.code().value(), ENOENT);
    // The message has to name the file, not just the error.
    EXPECT_NE(std::string(error.what()).find("missing"), std::string::npos) << error.what();
  }
  // A directory opens but cannot be mapped: the descriptor that was opened is closed again.
  EXPECT_THROW(MappedFile::OpenReadOnly(dir_.string()), std::system_error);
  EXPECT_EQ(OpenDescriptors(), before);
}

TEST_F(MappedFileTest, DescriptorOwnership) {
  // A failed mapping leaves the descriptor with the caller.
  const int directory = open(dir_.c_str(), O_RDONLY);
  ASSERT_GE(directory, 0);
  EXPECT_THROW(MappedFile::MapDescriptor(directory), std::system_error);
  EXPECT_TRUE(IsOpen(directory));
  close(directory);

  // A successful one takes it over; moving hands it on and the last owner closes it.
  const int descriptor = open(Write("b", "xyz").c_str(), O_RDONLY);
  ASSERT_GE(descriptor, 0);
  {
    MappedFile first = MappedFile::MapDescriptor(descriptor);
    MappedFile second = std::move(first);
    // The moved-from object holds -1, so its destruction cannot close the descriptor that second
    // now owns.
    EXPECT_EQ(first.Descriptor(), -1);
    EXPECT_EQ(second.Descriptor(), descriptor);
    EXPECT_EQ(second.Bytes()[2], 'z');
    // Assigning over the last owner closes the descriptor at once, while both objects are still in
    // scope.
    second = MappedFile();
    EXPECT_FALSE(IsOpen(descriptor));
  }
}

}  // namespace
