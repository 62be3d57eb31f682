// Opening and creating files, with the failures each one reports.
#include "core/files/FileException.h"
#include "core/files/FileOperations.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs the file-opening functions against real files in a temporary directory and checks both the
// result and what is left on disk. Failures are reported in two ways, a null result or an
// exception whose class depends on the error, and the tests pin down which one applies. Cases that
// need a second process or an exhausted descriptor table fork a child, which reports through pipes
// or its exit code.
TEST(OpenFileCreating, CreatesAMissingFileEmpty) {
  TempDirectory folder;
  const std::string path = folder.File("Weights.xml");
  std::FILE* stream = OpenFileCreating(path.c_str(), "rb+", platform::SH_DENYRW);
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(GetFileLength(stream), 0);
  std::fputs("data", stream);
  EXPECT_EQ(FlushFileToDisk(stream), 0);
  EXPECT_EQ(GetFileLength(stream), 4);
  std::fclose(stream);
  EXPECT_EQ(ReadFileContents(path), "data");
}

TEST(OpenFileCreating, SecondExclusiveOpenIsRefusedAndTruncatesNothing) {
  TempDirectory folder;
  const std::string path = folder.File("Weights.xml");
  std::ofstream(path) << "learned weights";
  std::FILE* first = OpenFileCreating(path.c_str(), "rb+", platform::SH_DENYRW);
  ASSERT_NE(first, nullptr);
  // Refused even within one process, so the exclusion belongs to each open of the file and not to
  // the process.
  EXPECT_THROW(OpenFileCreating(path.c_str(), "rb+", platform::SH_DENYRW), FileAccessDenied);
  EXPECT_THROW(OpenFileCreating(path.c_str(), "r+bc", platform::SH_DENYRD), FileAccessDenied);
  EXPECT_EQ(ReadFileContents(path), "learned weights");
  // Closed before the fork; otherwise the child would inherit this open and its own attempt would
  // be refused.
  std::fclose(first);
  // Across processes too.
  int held[2];
  int done[2];
  ASSERT_EQ(::pipe(held), 0);
  ASSERT_EQ(::pipe(done), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::FILE* stream = OpenFileCreating(path.c_str(), "rb+", platform::SH_DENYRW);
    char signal = 'h';
    (void)!::write(held[1], &signal, 1);
    (void)!::read(done[0], &signal, 1);
    std::fclose(stream);
    ::_exit(0);
  }
  char signal = 0;
  // Blocks until the child has the file open, so the attempt below cannot run too early.
  ASSERT_EQ(::read(held[0], &signal, 1), 1);
  EXPECT_THROW(OpenFileCreating(path.c_str(), "rb+", platform::SH_DENYRW), FileAccessDenied);
  // Lets the child close its stream and exit.
  ASSERT_EQ(::write(done[1], &signal, 1), 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  for (const int end : {held[0], held[1], done[0], done[1]}) ::close(end);
  EXPECT_EQ(ReadFileContents(path), "learned weights");
}

TEST(OpenFileCreating, MissingDirectoryIsAPlainFileException) {
  TempDirectory folder;
  const std::string path = folder.File("absent/Weights.xml");
  try {
    OpenFileCreating(path.c_str(), "rb+", platform::SH_DENYRW);
    FAIL() << "no exception";
  } catch (const FileAccessDenied&) {
    FAIL() << "not found is no access refusal";
  } catch (const FileException& e) {
    EXPECT_EQ(e.Code(), ENOENT);
    EXPECT_EQ(e.FileName(), path);
  }
}

TEST(OpenFileCreating, NoFreeDescriptorIsTooManyFilesOpened) {
  TempDirectory folder;
  const std::string path = folder.File("any.bin");
  // The lowered limit and the used-up descriptors stay in the child and cannot disturb later
  // tests.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Use up every descriptor the child may have.
    const rlimit limit{32, 32};
    ::setrlimit(RLIMIT_NOFILE, &limit);
    // Copies descriptor 0 until the limit of 32 is reached and dup fails.
    while (::dup(0) >= 0) {
    }
    // Exit codes: 0 for the expected exception, 1 for none, 2 for a wrong error number, 3 for
    // another exception.
    int code = 1;
    try {
      OpenFileCreating(path.c_str(), "rb+", platform::SH_DENYNO);
    } catch (const TooManyFilesOpened& e) {
      code = e.Code() == 24 ? 0 : 2;
    } catch (...) {
      code = 3;
    }
    ::_exit(code);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(FlushFileToDisk, FullDeviceSelectsFileNoSpaceError) {
  std::FILE* full = OpenFile("/dev/full", "wb");
  if (full == nullptr) GTEST_SKIP() << "no /dev/full here";
  // The text only reaches the stream's buffer here; the device refuses it when the flush writes it
  // out.
  std::fputs("more than fits", full);
  // Cleared so that the error ThrowFileError reads below can only come from the flush. No call
  // that may change errno belongs between the two.
  errno = 0;
  EXPECT_NE(FlushFileToDisk(full), 0);
  EXPECT_THROW(ThrowFileError("/dev/full"), FileNoSpaceError);
  std::fclose(full);
}

TEST(CreateFileExclusive, ExistingFileGivesNullAndStaysUntouched) {
  TempDirectory folder;
  const std::string path = folder.File("archive.tbe");
  std::FILE* created = CreateFileExclusive(path.c_str(), "w+b");
  ASSERT_NE(created, nullptr);
  std::fputs("first", created);
  std::fclose(created);
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // The mask selects the permission bits of group and others.
  EXPECT_EQ(info.st_mode & 0077, 0u);  // owner only

  // An existing file is an expected outcome and gives null, while a missing directory, below,
  // throws.
  EXPECT_EQ(CreateFileExclusive(path.c_str(), "w+b"), nullptr);
  EXPECT_EQ(ReadFileContents(path), "first");
  EXPECT_THROW(CreateFileExclusive(folder.File("absent/x").c_str(), "w+b"), FileException);
}

TEST(CreateFileTruncating, EmptiesOrCreatesAndThrowsPlainErrors) {
  TempDirectory folder;
  const std::string path = folder.File("index.tmp");
  std::ofstream(path) << "old";
  // This one returns a bare descriptor, not a stream, hence the plain close.
  const int descriptor = CreateFileTruncating(path.c_str());
  ASSERT_GE(descriptor, 0);
  ::close(descriptor);
  EXPECT_EQ(ReadFileContents(path), "");
  try {
    CreateFileTruncating(folder.File("absent/x").c_str());
    FAIL() << "no exception";
  } catch (const FileException& e) {
    EXPECT_EQ(e.Code(), ENOENT);
  }
}

TEST(GetFileLength, KeepsThePosition) {
  TempDirectory folder;
  const std::string path = folder.File("len.bin");
  std::ofstream(path) << "0123456789";
  std::FILE* stream = OpenFile(path.c_str(), "rb");
  ASSERT_NE(stream, nullptr);
  // A position in the middle shows a length call that forgets to seek back: it would leave 0 or 10
  // instead of 3.
  std::fseek(stream, 3, SEEK_SET);
  EXPECT_EQ(GetFileLength(stream), 10);
  EXPECT_EQ(std::ftell(stream), 3);
  std::fclose(stream);
  EXPECT_EQ(OpenFile(folder.File("absent").c_str(), "rb"), nullptr);
}
