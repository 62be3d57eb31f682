// Whole-file replacement: the new content arrives complete or not at all.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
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

// Exercises ReplaceFileContents in a real temporary directory, checking the content, the
// permission bits and errno, and listing the directory to see that no working copy stays behind.
// Small helpers read a file whole, turn text into bytes and list names. Writes that must fail run
// in a child process, so the file-size limit does not touch the test runner. The last test plants
// neighbouring files to pin down which leftovers the next replace may delete.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> Bytes(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

std::vector<std::string> Names(const std::string& directory) {
  std::vector<std::string> names;
  // The iteration order is unspecified, so a caller that expects more than one name must sort the
  // result first.
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

TEST(ReplaceFile, ReplacesTheWholeContentAndKeepsThePermissions) {
  TempDirectory folder;
  const std::string path = folder.File("weights.xml");
  // The temporary stream closes at the end of the statement, so the old content is in the file
  // before the replace starts.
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
    // Each step has its own exit code: 1 for a limit that could not be set, 2 for a replace that
    // did not fail, 3 for the wrong errno.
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
  // Cleared first, so that an ENOENT from an earlier call cannot satisfy the check below.
  errno = 0;
  EXPECT_EQ(ReplaceFileContents(folder.File("absent/weights.xml"), Bytes("x")), -1);
  EXPECT_EQ(errno, ENOENT);
}

}  // namespace

namespace {

// A process id that no process has now: a child's, once it has been reaped.
pid_t GoneProcessId() {
  const pid_t child = ::fork();
  if (child == 0) std::_Exit(0);
  int status = 0;
  // Until waitpid has reaped the child its id still belongs to a zombie, so an interrupted wait is
  // repeated.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return child;
}

TEST(ReplaceFile, CopiesLeftByStoppedWritersAreSweptOnTheNextReplace) {
  TempDirectory folder;
  const std::string path = folder.File("weights.xml");
  std::ofstream(path) << "old content";
  // A writer killed halfway (here by the file-size signal) leaves its copy beside the file.
  const int killed = RunInChildProcess([&path] {
    if (!LimitFileSizeInChild(16)) return 1;
    // With the default action, crossing the limit kills the process inside the write, where the
    // earlier test needs the write to return EFBIG.
    std::signal(SIGXFSZ, SIG_DFL);
    ReplaceFileContents(path, std::vector<uint8_t>(4096, 'x'));
    return 2;
  });
  ASSERT_EQ(killed, 128 + SIGXFSZ);
  ASSERT_EQ(Names(folder.Path()).size(), 2u);
  EXPECT_EQ(ReadAll(path), "old content");

  const std::string gone = "weights.xml.partial-" + std::to_string(GoneProcessId()) + "-a1B2c3";
  const std::string running = "weights.xml.partial-" + std::to_string(::getppid()) + "-a1B2c3";
  // Each name misses the pattern in one way: no numeric process id, a seven-character suffix
  // instead of six, another target file, or no partial marker. The running one fits, but its
  // process is alive.
  const std::vector<std::string> kept = {running, "weights.xml.partial-x-a1B2c3",
                                         "weights.xml.partial-1-toolong", "other.xml.partial-1-abcdef",
                                         "weights.xml.bak"};
  for (const std::string& name : kept) std::ofstream(folder.File(name)) << "keep";
  std::ofstream(folder.File(gone)) << "stale";

  // Two copies must go here: the killed child's own and the planted stale one.
  ASSERT_EQ(ReplaceFileContents(path, Bytes("new")), 0);
  EXPECT_EQ(ReadAll(path), "new");
  std::vector<std::string> names = Names(folder.Path());
  std::sort(names.begin(), names.end());
  std::vector<std::string> expected = kept;
  expected.push_back("weights.xml");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
}

}  // namespace
