// File-system queries: stored names, full paths and links.
#include "platform/FileSystem.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace platform;

TEST(FileSystem, StoredNamePrefersTheExactSpelling) {
  TempDirectory folder;
  std::ofstream(folder.File("Name.txt")) << "x";
  std::ofstream(folder.File("NAME.txt")) << "x";
  std::ofstream(folder.File("\xC3\x89t\xC3\xA9.txt")) << "x";  // "Été.txt"
  EXPECT_EQ(FindStoredName(folder.Path(), "NAME.txt"), "NAME.txt");
  EXPECT_EQ(FindStoredName(folder.Path(), "name.TXT"), "NAME.txt");  // first in byte order
  EXPECT_EQ(FindStoredName(folder.Path(), "\xC3\xA9T\xC3\x89.TXT"), "\xC3\x89t\xC3\xA9.txt");
  EXPECT_EQ(FindStoredName(folder.Path(), "absent"), std::nullopt);
  EXPECT_EQ(FindStoredName(folder.File("absent"), "x"), std::nullopt);
}

TEST(FileSystem, FullPathsResolveDotsByTheirText) {
  EXPECT_EQ(GetFullPathName("/a/b/../c/./d"), "/a/c/d");
  EXPECT_EQ(GetFullPathName("\\a\\b\\"), "/a/b");
  EXPECT_EQ(GetFullPathName("/../.."), "/");
  EXPECT_EQ(GetFullPathName(""), std::nullopt);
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
  EXPECT_EQ(ReadLinkTarget(folder.File("link")), "file");
  EXPECT_EQ(ReadLinkTarget(folder.File("file")), std::nullopt);
  EXPECT_TRUE(GetExecutablePath().has_value());
}
