// The table of open user-dictionary files: one object per file and process, keyed by the
// canonical path, with the answers of a failed opening and the race of an opening with the last
// release.
#include "userdict/com/UDFileEJROT.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "userdict/com/UDFileObjectFixtures.h"
#include "support/ChildProcess.h"
#include "support/TempDirectory.h"
#include "userdict/com/UDFile.h"

namespace {

using namespace platform;
using namespace record_fixtures;
using namespace udfile_fixtures;

int32_t Count(IUDFile* file) {
  int32_t count = -1;
  file->get_EntryCount(&count);
  return count;
}

TEST(OpenFileTable, SpellingsOfOneFileShareOneObject) {
  TempDirectory dir;
  const std::string path = dir.File("User.qbues");
  ComPtr<IUDFile> created = Open(path, 0);
  Add(created.Get(), Noun(u"apple", u"apples", u"manzana"));
  ASSERT_TRUE(std::filesystem::exists(path));  // the caller's spelling is kept

  std::filesystem::create_directory(dir.File("sub"));
  std::filesystem::create_directory_symlink(dir.Path(), dir.File("link"));
  const std::string relative =
      std::filesystem::relative(path, std::filesystem::current_path()).string();
  for (const std::string& spelling :
       {path, dir.File("sub/../User.qbues"), dir.File("link/User.qbues"), relative}) {
    EXPECT_EQ(Open(spelling, 1).Get(), created.Get()) << spelling;
  }
  // Mode 0 on a file this process holds gives the same object and leaves the file alone.
  EXPECT_EQ(Open(path, 0).Get(), created.Get());
  EXPECT_EQ(Count(created.Get()), 1);

  // Letter case names another file.
  EXPECT_EQ(OpenResult(dir.File("user.qbues"), 1), STG_E_FILENOTFOUND);
  ComPtr<IUDFile> other = Open(dir.File("user.qbues"), 0);
  EXPECT_NE(other.Get(), created.Get());
  EXPECT_EQ(Count(other.Get()), 0);
}

TEST(OpenFileTable, FailedOpeningsAnswerAndCanBeRetried) {
  TempDirectory dir;
  const std::string path = dir.File("user.qbues");
  EXPECT_EQ(OpenResult(path, 1), STG_E_FILENOTFOUND);
  { std::ofstream(path) << "not a user dictionary, just text that is long enough to hold a header"; }
  EXPECT_EQ(OpenResult(path, 1), E_FAIL);
  EXPECT_EQ(OpenResult(path, 0), STG_E_FILEALREADYEXISTS);
  EXPECT_EQ(UDFileEJROT::TheFileTable().Size(), 0u);
  std::filesystem::remove(path);
  Open(path, 0);  // created, committed and closed at once
  ComPtr<IUDFile> file = Open(path, 1);
  ASSERT_TRUE(file);
  EXPECT_EQ(OpenResult(dir.File("missing/user.qbues"), 0), E_FAIL);
}

TEST(OpenFileTable, ReopeningAfterTheLastReleaseLoadsAgain) {
  TempDirectory dir;
  const std::string path = dir.File("user.qbues");
  ComPtr<IUDFile> first = Open(path, 0);
  Add(first.Get(), Noun(u"apple", u"apples", u"manzana"));
  first.Reset();
  EXPECT_EQ(UDFileEJROT::TheFileTable().Size(), 0u);
  ComPtr<IUDFile> again = Open(path, 1);
  EXPECT_EQ(Count(again.Get()), 1);
}

// One thread keeps releasing its last reference while another opens: every opening gets a live,
// loaded object and the file is never open twice (the second load would be refused).
TEST(OpenFileTable, OpeningRacesTheLastRelease) {
  TempDirectory dir;
  const std::string path = dir.File("user.qbues");
  Add(Open(path, 0).Get(), Noun(u"apple", u"apples", u"manzana"));
  std::atomic<int> failures{0};
  auto churn = [&] {
    for (int i = 0; i < 200; ++i) {
      try {
        ComPtr<IUDFile> file = Open(path, 1);
        if (Count(file.Get()) != 1) ++failures;
      } catch (int32_t) {
        ++failures;
      }
    }
  };
  std::thread a(churn), b(churn);
  a.join();
  b.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(UDFileEJROT::TheFileTable().Size(), 0u);
}

TEST(OpenFileTable, ASecondProcessIsRefused) {
  TempDirectory dir;
  const std::string path = dir.File("user.qbues");
  ComPtr<IUDFile> file = Open(path, 0);
  // The child's copy of the table would hand out its copy of our object, so it loads directly.
  const int code = RunInChildProcess([&] {
    const ComPtr<UDFile> other = MakeComObject<UDFile>();
    ScopedBstr name(Utf8ToUtf16(path));
    return other->Load(name.Get(), 0) == STG_E_LOCKVIOLATION ? 0 : 1;
  });
  EXPECT_EQ(code, 0);
  // The same holds for a second object of this process.
  const ComPtr<UDFile> second = MakeComObject<UDFile>();
  ScopedBstr name(Utf8ToUtf16(path));
  EXPECT_EQ(second->Load(name.Get(), 0), STG_E_LOCKVIOLATION);
}

}  // namespace
