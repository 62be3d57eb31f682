// Fixed path buffers, stored spellings, the program's directory and shortcut chains.
#include "core/files/FixedPath.h"
#include "core/files/LongPath.h"
#include "core/files/Shortcut.h"
#include "platform/Com.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

// Checks path handling from plain text up to the file system: bounded buffers and joining, the
// spelling stored on disk, the program's directory and chains of symbolic links. The spelling and
// link tests create real entries in a temporary directory and compare against its path. Some
// change state of the whole process, such as the current directory or an environment variable, and
// put it back before they end.
TEST(FixedPath, AssignKeepsAtMost512Characters) {
  FixedPath path;
  path.Assign(std::string(600, 'p').c_str());
  EXPECT_EQ(path.Length(), 512u);
  EXPECT_EQ(std::string(path.c_str()), std::string(512, 'p'));
  path.Clear();
  EXPECT_STREQ(path.c_str(), "");
  path.Assign(nullptr);
  EXPECT_TRUE(path.Empty());
}

TEST(JoinPath, InsertsOneSeparatorWhereNeeded) {
  struct Case {
    const char* directory;
    const char* name;
    const char* joined;
  };
  // Either slash counts as an existing separator. An empty directory adds none, while an empty
  // name still leaves one at the end.
  const Case cases[] = {
      {"/learn", "My- Weights.xml", "/learn/My- Weights.xml"},
      {"/learn/", "My- Weights.xml", "/learn/My- Weights.xml"},
      {"C:\\learn\\", "My- Weights.xml", "C:\\learn\\My- Weights.xml"},
      {"", "My- Weights.xml", "My- Weights.xml"},
      {nullptr, "name", "name"},
      {"/dir", "", "/dir/"},
      {"/dir", nullptr, "/dir/"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(JoinPath(c.directory, c.name).c_str(), c.joined)
        << (c.directory ? c.directory : "(null)");
  }
  // 510 characters and the separator leave room for one more within 512, so only the "n" of the
  // name remains.
  const std::string longDirectory(510, 'd');
  const FixedPath cut = JoinPath(longDirectory.c_str(), "name");
  EXPECT_EQ(std::string(cut.c_str()), longDirectory + "/n");
}

TEST(GetLongPathString, FindsTheStoredSpelling) {
  TempDirectory folder;
  fs::create_directories(folder.File("Dictionaries/MiXed"));
  std::ofstream(folder.File("Dictionaries/MiXed/Main.SDES")) << "x";
  const std::string stored = folder.Path() + "/Dictionaries/MiXed/Main.SDES";

  EXPECT_EQ(GetLongPathString(folder.Path() + "/dictionaries/mixed/main.sdes"), stored);
  // Backslashes are accepted as separators and come out as forward slashes.
  EXPECT_EQ(GetLongPathString(folder.Path() + "\\DICTIONARIES\\mixed\\MAIN.sdes"), stored);
  // The separator at the end is dropped from the result.
  EXPECT_EQ(GetLongPathString(folder.Path() + "/dictionaries/MIXED/"),
            folder.Path() + "/Dictionaries/MiXed");
  // A component that does not exist keeps its spelling, and so does everything after it.
  EXPECT_EQ(GetLongPathString(folder.Path() + "/dictionaries/Absent/main.sdes"),
            folder.Path() + "/Dictionaries/Absent/main.sdes");
  EXPECT_EQ(GetLongPathString("/"), "/");
  EXPECT_EQ(GetLongPathString(""), "");
}

TEST(GetLongPathString, RelativePathsStayRelative) {
  TempDirectory folder;
  fs::create_directories(folder.File("Top/Inner"));
  // The current directory is shared by the whole process, so it is saved here and restored at the
  // end.
  const fs::path previous = fs::current_path();
  fs::current_path(folder.Path());
  // The first component of a relative path is kept as typed, like a drive.
  EXPECT_EQ(GetLongPathString("top\\inner"), "top/Inner");
  // The dot stays in the result and does not stop the search, so INNER still gets its stored
  // spelling.
  EXPECT_EQ(GetLongPathString("Top/./INNER"), "Top/./Inner");
  EXPECT_EQ(GetLongPathString("C:\\x"), "C:/x");
  fs::current_path(previous);
}

TEST(GetModuleDirectory, EndsInASeparatorAndHoldsTheProgram) {
  const std::string directory = GetModuleDirectory();
  ASSERT_FALSE(directory.empty());
  EXPECT_EQ(directory.back(), '/');
  // Ties the test to the name of its executable; renaming the target means changing it here.
  EXPECT_TRUE(fs::exists(directory + "core_files_tests"));
}

TEST(GetModuleDirectory, FollowsTheProgramDirectoryVariableInItsStoredSpelling) {
  TempDirectory folder;
  fs::create_directory(folder.File("Fixtures"));
  // The test later removes the variable instead of restoring it, so it must start out unset.
  ASSERT_EQ(::getenv("ENGINE_PROGRAM_DIR"), nullptr);
  ::setenv("ENGINE_PROGRAM_DIR", folder.File("fixtures").c_str(), 1);
  const std::string directory = GetModuleDirectory();
  ::unsetenv("ENGINE_PROGRAM_DIR");
  // The variable was given in lower case and without a separator; the result has the stored
  // capital and ends in one.
  EXPECT_EQ(directory, folder.File("Fixtures") + "/");
}

TEST(ResolveShortcutChain, FollowsAChainToItsFile) {
  TempDirectory folder;
  std::ofstream(folder.File("Main.sdes")) << "x";
  fs::create_directory(folder.File("links"));
  // Resolved from the folder that holds the link, so "../Main.sdes" leads from links/ up to the
  // file.
  fs::create_symlink("../Main.sdes", folder.File("links/second"));  // relative target
  fs::create_symlink(folder.File("links/second"), folder.File("first"));
  std::string out;
  EXPECT_TRUE(ResolveShortcutChain(folder.File("first").c_str(), out));
  EXPECT_EQ(out, folder.File("Main.sdes"));
  // A path that is no link resolves to itself.
  EXPECT_TRUE(ResolveShortcutChain(folder.File("Main.sdes").c_str(), out));
  EXPECT_EQ(out, folder.File("Main.sdes"));
  EXPECT_EQ(ResolveShortcut(folder.File("links/second").c_str()), folder.File("Main.sdes"));
}

TEST(ResolveShortcutChain, LoopsMissingFilesAndLongPathsFail) {
  TempDirectory folder;
  // These two links point at each other, so following them would never reach a file.
  fs::create_symlink(folder.File("b"), folder.File("a"));
  fs::create_symlink(folder.File("a"), folder.File("b"));
  fs::create_symlink(folder.File("nowhere"), folder.File("dangling"));
  std::string out;
  EXPECT_FALSE(ResolveShortcutChain(folder.File("a").c_str(), out));
  EXPECT_FALSE(ResolveShortcutChain(folder.File("dangling").c_str(), out));
  EXPECT_FALSE(ResolveShortcutChain(folder.File("absent").c_str(), out));
  EXPECT_FALSE(ResolveShortcutChain("", out));
  EXPECT_FALSE(ResolveShortcutChain(("/" + std::string(300, 'x')).c_str(), out));

  // A chain longer than the bound counts as unresolvable.
  std::ofstream(folder.File("end")) << "x";
  std::string previous = "end";
  // Makes one link more than the bound allows: hop0 needs one step, the last link kMaxShortcutHops
  // + 1.
  for (int i = 0; i <= kMaxShortcutHops; ++i) {
    const std::string name = "hop" + std::to_string(i);
    fs::create_symlink(folder.File(previous), folder.File(name));
    previous = name;
  }
  EXPECT_FALSE(ResolveShortcutChain(folder.File(previous).c_str(), out));
  EXPECT_TRUE(ResolveShortcutChain(folder.File("hop0").c_str(), out));
}

TEST(ResolveShortcut, NonShortcutThrowsAndLeavesTheApartmentAsItWas) {
  TempDirectory folder;
  std::ofstream(folder.File("plain")) << "x";
  // A new thread starts without a COM apartment, so the test controls its state from the
  // beginning.
  std::thread([&] {
    ASSERT_EQ(platform::CoInitializeEx(nullptr, platform::COINIT_MULTITHREADED), platform::S_OK);
    try {
      ResolveShortcut(folder.File("plain").c_str());
      ADD_FAILURE() << "no exception";
    } catch (const SymlinkException& e) {
      EXPECT_EQ(e.Result(), platform::E_INVALIDARG);
      EXPECT_EQ(e.LinkPath(), folder.File("plain"));
    }
    // Another failure, this time for a missing path; the checks below cover both failed calls.
    EXPECT_THROW(ResolveShortcut(folder.File("absent").c_str()), SymlinkException);
    EXPECT_EQ(platform::CurrentComApartment(), platform::ComApartment::MultiThreaded);
    platform::CoUninitialize();
    // One CoUninitialize is enough to leave the apartment, so the failed calls left no
    // initialisation of their own behind.
    EXPECT_EQ(platform::CurrentComApartment(), platform::ComApartment::None);
  }).join();
  const SymlinkException cut(platform::E_FAIL, std::string(300, 'l').c_str());
  // The stored link path is cut at 259 characters without dots, unlike the names in FileException.
  EXPECT_EQ(std::string(cut.LinkPath()), std::string(259, 'l'));
}
