// Share-aware opens: refusals read as access denied and never change the file.
#include "platform/CrtFile.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <sstream>

using namespace platform;

// Opens the same file twice with different sharing flags and looks at the result, errno and the
// file's contents. A holder stream stays open while a second open is tried, so closing it is what
// ends the conflict. Every test works in its own temporary folder. The last test also covers mode
// text, descriptor flags, resizing and directories.
TEST(CrtFile, SharingFlagsDecideWhoMayOpen) {
  TempDirectory folder;
  const std::string path = folder.File("shared.bin");
  std::ofstream(path) << "keep";
  struct Case {
    int held;
    int wanted;
    bool opens;
  };
  // In these cases an open is refused when either side asks for SH_DENYRW, or when the holder asks
  // for SH_DENYRD. The newcomer's wish counts as well: SH_DENYRW fails against a holder that
  // denies nothing.
  const Case cases[] = {
      {SH_DENYRW, SH_DENYNO, false}, {SH_DENYRW, SH_DENYRW, false}, {SH_DENYRD, SH_DENYWR, false},
      {SH_DENYNO, SH_DENYRW, false}, {SH_DENYNO, SH_DENYNO, true},  {SH_DENYWR, SH_DENYWR, true},
      {SH_DENYNO, SH_DENYWR, true},
  };
  for (const Case& c : cases) {
    std::FILE* holder = OpenStreamShared(path.c_str(), "rb", c.held);
    ASSERT_NE(holder, nullptr);
    // Cleared so that a value left by an earlier case can't pass for this refusal.
    errno = 0;
    std::FILE* second = OpenStreamShared(path.c_str(), "r+b", c.wanted);
    EXPECT_EQ(second != nullptr, c.opens) << c.held << " then " << c.wanted;
    if (second != nullptr) {
      std::fclose(second);
    } else {
      EXPECT_EQ(errno, kErrnoAccessDenied);
    }
    std::fclose(holder);
  }
}

TEST(CrtFile, RefusedTruncatingOpenLeavesTheFileAlone) {
  TempDirectory folder;
  const std::string path = folder.File("held.bin");
  std::ofstream(path) << "precious";
  std::FILE* holder = OpenStreamShared(path.c_str(), "rb", SH_DENYRW);
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(OpenStreamShared(path.c_str(), "w", SH_DENYNO), nullptr);
  EXPECT_EQ(OpenDescriptorShared(path.c_str(), kOpenReadWrite | kOpenTruncate, SH_DENYNO, 0600),
            -1);
  // Truncation has to wait until the sharing check has passed. Truncating as part of the open
  // itself would empty the file even though the caller gets a failure.
  EXPECT_EQ(ReadFileContents(path), "precious");
  std::fclose(holder);
  // Once the holder is gone the truncating open works.
  std::FILE* writer = OpenStreamShared(path.c_str(), "w+b", SH_DENYNO);
  ASSERT_NE(writer, nullptr);
  std::fclose(writer);
  EXPECT_EQ(ReadFileContents(path), "");
}

TEST(CrtFile, ModesAndDescriptorFlags) {
  TempDirectory folder;
  const std::string path = folder.File("modes.bin");
  EXPECT_EQ(OpenStreamShared(path.c_str(), "rb", SH_DENYNO), nullptr);
  EXPECT_EQ(errno, ENOENT);
  // An unknown mode letter and an unknown sharing value are both argument errors, reported apart
  // from a missing file.
  EXPECT_EQ(OpenStreamShared(path.c_str(), "wq", SH_DENYNO), nullptr);
  EXPECT_EQ(errno, EINVAL);
  EXPECT_EQ(OpenStreamShared(path.c_str(), "w", 0x50), nullptr);
  EXPECT_EQ(errno, EINVAL);

  std::FILE* committed = OpenStreamShared(path.c_str(), "w+bc", SH_DENYWR);
  ASSERT_NE(committed, nullptr);
  EXPECT_EQ(std::fputs("abc", committed), 1);
  // The flush must come before the resize. Otherwise "abc" would still sit in the stream's buffer
  // and be written at fclose, undoing the cut to one byte.
  EXPECT_EQ(std::fflush(committed), 0);
  EXPECT_EQ(CommitFile(::fileno(committed)), 0);
  EXPECT_EQ(ChangeFileSize(::fileno(committed), 1), 0);
  // A negative size is refused and the earlier size of 1 stays, as the contents "a" show.
  EXPECT_EQ(ChangeFileSize(::fileno(committed), -1), -1);
  std::fclose(committed);
  EXPECT_EQ(ReadFileContents(path), "a");

  // The file exists by now, so exclusive creation must fail.
  EXPECT_EQ(OpenDescriptorShared(path.c_str(), kOpenCreate | kOpenExclusive | kOpenReadWrite,
                                 SH_DENYNO, 0600),
            -1);
  EXPECT_EQ(errno, kErrnoFileExists);
  const int descriptor = OpenDescriptorShared(path.c_str(), kOpenReadOnly, SH_DENYNO, 0);
  ASSERT_GE(descriptor, 0);
  // From here only the stream is closed, not the descriptor as well.
  std::FILE* attached = AttachStream(descriptor, "rb");
  ASSERT_NE(attached, nullptr);
  EXPECT_EQ(std::fgetc(attached), 'a');
  std::fclose(attached);

  EXPECT_EQ(MakeDirectory(folder.File("sub").c_str()), 0);
  EXPECT_EQ(MakeDirectory(folder.File("sub").c_str()), -1);
  EXPECT_EQ(errno, kErrnoFileExists);
}
