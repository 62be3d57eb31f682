// File-system queries: stored names, full paths and links.
#include "platform/FileSystem.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

using namespace platform;

// Needs a case-sensitive file system, since Name.txt and NAME.txt must exist side by side for the
// choice between them to mean anything.
TEST(FileSystem, StoredNamePrefersTheExactSpelling) {
  TempDirectory folder;
  std::ofstream(folder.File("Name.txt")) << "x";
  std::ofstream(folder.File("NAME.txt")) << "x";
  std::ofstream(folder.File("\xC3\x89t\xC3\xA9.txt")) << "x";  // "Été.txt"
  EXPECT_EQ(FindStoredName(folder.Path(), "NAME.txt"), "NAME.txt");
  // No stored name equals this spelling, so both files match by letter case alone. At the second
  // byte 'A' (0x41) sorts before 'a' (0x61), which picks NAME.txt whatever order the directory
  // lists them in.
  EXPECT_EQ(FindStoredName(folder.Path(), "name.TXT"), "NAME.txt");  // first in byte order
  // Case matching reaches beyond ASCII: C3 A9 and C3 89 are the two cases of one letter in UTF-8.
  // The result carries the stored bytes, not the ones asked for.
  EXPECT_EQ(FindStoredName(folder.Path(), "\xC3\xA9T\xC3\x89.TXT"), "\xC3\x89t\xC3\xA9.txt");
  EXPECT_EQ(FindStoredName(folder.Path(), "absent"), std::nullopt);
  // A missing folder gives the same empty result as a missing name.
  EXPECT_EQ(FindStoredName(folder.File("absent"), "x"), std::nullopt);
}

TEST(FileSystem, FullPathsResolveDotsByTheirText) {
  EXPECT_EQ(GetFullPathName("/a/b/../c/./d"), "/a/c/d");
  // Backslashes count as separators, and the trailing one is dropped.
  EXPECT_EQ(GetFullPathName("\\a\\b\\"), "/a/b");
  // A ".." at the root has nothing to remove and stays at the root.
  EXPECT_EQ(GetFullPathName("/../.."), "/");
  EXPECT_EQ(GetFullPathName(""), std::nullopt);
  // An empty fallback turns a failed call into a plain mismatch on the next line instead of an
  // exception.
  const std::string relative = GetFullPathName("x/y").value_or("");
  EXPECT_EQ(relative, std::filesystem::current_path().string() + "/x/y");
}

TEST(FileSystem, LinksAreToldApartAndRead) {
  TempDirectory folder;
  std::ofstream(folder.File("file")) << "x";
  std::filesystem::create_symlink("file", folder.File("link"));
  EXPECT_EQ(QueryPathType(folder.File("file")), PathType::Other);
  EXPECT_EQ(QueryPathType(folder.File("link")), PathType::Link);
  EXPECT_EQ(QueryPathType(folder.File("absent")), PathType::Missing);
  // The result is the text stored in the link, relative as it was written, not a path resolved
  // against the folder.
  EXPECT_EQ(ReadLinkTarget(folder.File("link")), "file");
  EXPECT_EQ(ReadLinkTarget(folder.File("file")), std::nullopt);
  EXPECT_TRUE(GetExecutablePath().has_value());
}

TEST(FileSystem, CanonicalFilePathsResolveTheDirectoryOnly) {
  TempDirectory folder;
  // The temporary directory may itself be reached through a link, so the expected paths start from
  // its resolved form.
  const std::string base = std::filesystem::canonical(folder.Path()).string();
  std::filesystem::create_directory(folder.File("sub"));
  std::filesystem::create_directory_symlink("sub", folder.File("alias"));
  // No w.xml is ever created, so this link dangles, and the paths below show that the last
  // component need not exist.
  std::filesystem::create_symlink("w.xml", folder.File("sub/link.xml"));
  const std::string expected = base + "/sub/w.xml";

  const std::string samePlace[] = {
      folder.File("sub/w.xml"),
      folder.File("alias/w.xml"),
      folder.File("sub/../sub/./w.xml"),
      folder.Path() + "\\sub\\w.xml",
      folder.Path() + "//sub///w.xml",
  };
  for (const std::string& path : samePlace) EXPECT_EQ(CanonicalFilePath(path), expected) << path;

  // Letter case counts, and a link in the last place is kept as a name.
  EXPECT_EQ(CanonicalFilePath(folder.File("sub/W.xml")), base + "/sub/W.xml");
  EXPECT_EQ(CanonicalFilePath(folder.File("sub/link.xml")), base + "/sub/link.xml");
  EXPECT_EQ(CanonicalFilePath("/w.xml"), "/w.xml");
  EXPECT_EQ(CanonicalFilePath("w.xml"),
            std::filesystem::canonical(std::filesystem::current_path()).string() + "/w.xml");
}

TEST(FileSystem, CanonicalFilePathsNeedADirectoryAndAName) {
  TempDirectory folder;
  struct Case {
    std::string path;
    int error;
  };
  // A directory that cannot be found gives ENOENT. A path whose last part is empty, "." or ".."
  // names no file and gives EISDIR, and so does the empty path.
  const Case cases[] = {
      {folder.File("absent/w.xml"), ENOENT},
      {folder.Path() + "/", EISDIR},
      {folder.File("."), EISDIR},
      {folder.File(".."), EISDIR},
      {"", EISDIR},
  };
  for (const Case& c : cases) {
    // Cleared first so that a value left by an earlier case cannot satisfy the check.
    errno = 0;
    EXPECT_EQ(CanonicalFilePath(c.path), std::nullopt) << c.path;
    EXPECT_EQ(errno, c.error) << c.path;
  }
}
