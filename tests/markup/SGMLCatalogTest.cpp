// The SGML catalog read from the current user's registry.
#include "markup/SGMLCatalog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Registry.h"
#include "support/TempDirectory.h"

using namespace platform;

namespace {

// Gives the tests a registry of their own in a temporary directory, so they neither read nor
// change the user's real one. A test writes numbered DocTypes and FilePath values with SetValue
// and then calls the catalog functions.
class SGMLCatalogTest : public ::testing::Test {
protected:
  // The variable has to be set before the first registry call of a test. The directory exists by
  // then, because members are constructed before SetUp runs.
  void SetUp() override { ::setenv(kRegistryDirectoryVariable, registry_.Path().c_str(), 1); }
  void TearDown() override { ::unsetenv(kRegistryDirectoryVariable); }

  // Writes string values (REG_SZ unless given) into the catalog key.
  void SetValue(const char* name, const std::string& text, uint32_t type = REG_SZ) {
    HKEY key = nullptr;
    // Creating also opens a key that exists already, so repeated calls add values to the same key.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, SGMLCatalogPrefFile::kKeyPath, 0, KEY_WRITE, &key,
                              nullptr),
              ERROR_SUCCESS);
    // A REG_DWORD gets four fixed bytes and the given text is ignored. A string is stored with its
    // terminating zero, which counts in the size.
    const std::string bytes = type == REG_DWORD ? std::string(4, '\x01') : text + '\0';
    ASSERT_EQ(RegSetValueExA(key, name, type, reinterpret_cast<const uint8_t*>(bytes.data()),
                             static_cast<uint32_t>(bytes.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }

  bool KeyExists(const char* path) {
    HKEY key = nullptr;
    // Opening, unlike RegCreateKeyExA, does not create the key, so asking leaves the registry as
    // it was.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
  }

  TempDirectory registry_;
};

// Number 2 is missing, so reading stops after DocTypes1 and the complete pair numbered 3 is
// neither listed nor found.
TEST_F(SGMLCatalogTest, ListsEntriesUpToTheFirstGap) {
  SetValue("DocTypes0", "-//W3C//DTD HTML 4.01//EN");
  SetValue("FilePath0", "/schemes/html.sgml");
  SetValue("DocTypes1", "-//OASIS//DTD DocBook V4.1//EN");
  SetValue("FilePath1", "/schemes/docbook.sgml");
  SetValue("DocTypes3", "-//Example//DTD After The Gap//EN");
  SetValue("FilePath3", "/schemes/gap.sgml");

  EXPECT_EQ(ReadSGMLCatalogDocTypes(),
            (std::vector<std::u16string>{u"-//W3C//DTD HTML 4.01//EN",
                                         u"-//OASIS//DTD DocBook V4.1//EN"}));
  std::string path = "untouched";
  EXPECT_TRUE(SGMLCatalogFindSchemeFile(u"-//OASIS//DTD DocBook V4.1//EN", path));
  EXPECT_EQ(path, "/schemes/docbook.sgml");

  // A lookup compares the document type with case. When it fails it must leave the path alone,
  // which the marker text shows after three misses.
  path = "untouched";
  EXPECT_FALSE(SGMLCatalogFindSchemeFile(u"-//oasis//dtd docbook v4.1//en", path));
  EXPECT_FALSE(SGMLCatalogFindSchemeFile(u"-//Example//DTD After The Gap//EN", path));
  EXPECT_FALSE(SGMLCatalogFindSchemeFile(u"", path));
  EXPECT_EQ(path, "untouched");
}

// The first entry has no FilePath0. The second has a FilePath1, but of type REG_EXPAND_SZ, which
// does not count as a file path here.
TEST_F(SGMLCatalogTest, AnEntryWithoutItsFileFindsNothing) {
  SetValue("DocTypes0", "first");
  SetValue("DocTypes1", "second");
  SetValue("FilePath1", "/schemes/second.sgml", REG_EXPAND_SZ);
  std::string path;
  EXPECT_FALSE(SGMLCatalogFindSchemeFile(u"first", path));
  EXPECT_FALSE(SGMLCatalogFindSchemeFile(u"second", path));
}

// The DWORD at number 1 acts like a gap: "third" is a proper string, yet it is not reached.
TEST_F(SGMLCatalogTest, AValueOfAnotherTypeEndsTheList) {
  SetValue("DocTypes0", "first");
  SetValue("DocTypes1", "", REG_DWORD);
  SetValue("DocTypes2", "third");
  EXPECT_EQ(ReadSGMLCatalogDocTypes(), std::vector<std::u16string>{u"first"});
}

TEST_F(SGMLCatalogTest, ReadingCreatesTheMissingCatalogKey) {
  // Without a Software key (which every user's registry has) nothing is opened or created.
  EXPECT_TRUE(ReadSGMLCatalogDocTypes().empty());
  EXPECT_FALSE(KeyExists("Software"));

  // Once the parent key exists, a lookup that finds nothing still creates the catalog key below
  // it.
  HKEY software = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_WRITE, &software, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(software);
  std::string path;
  EXPECT_FALSE(SGMLCatalogFindSchemeFile(u"-//W3C//DTD HTML 4.01//EN", path));
  EXPECT_TRUE(KeyExists(SGMLCatalogPrefFile::kKeyPath));
  // The key that was just created holds no values, so the list stays empty.
  EXPECT_TRUE(ReadSGMLCatalogDocTypes().empty());
}

}  // namespace
