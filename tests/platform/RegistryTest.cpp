// The file-backed registry: keys, typed values, persistence and damaged stores.
#include "platform/Registry.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

using namespace platform;

namespace {

// Points the registry at a new directory for each test through the environment variable, so that
// tests share no keys and do not touch a real store.
class RegistryStore : public ::testing::Test {
protected:
  void SetUp() override { ::setenv(kRegistryDirectoryVariable, store_.Path().c_str(), 1); }
  void TearDown() override { ::unsetenv(kRegistryDirectoryVariable); }

  // The size includes the terminating zero, so "English" is stored as 8 bytes.
  static LSTATUS SetString(HKEY key, const char* name, const char* text) {
    return RegSetValueExA(key, name, REG_SZ, reinterpret_cast<const uint8_t*>(text),
                          static_cast<uint32_t>(std::strlen(text) + 1));
  }
  // Any failure comes back as "<missing>", including a value that does not fit into the 256 bytes.
  // The size goes in as the capacity of the buffer and comes out as the number of bytes stored.
  // The buffer starts zeroed, so a shorter value stored without its terminator still ends
  // properly.
  static std::string QueryString(HKEY key, const char* name) {
    char buffer[256] = {};
    uint32_t size = sizeof buffer;
    uint32_t type = 0;
    if (RegQueryValueExA(key, name, &type, reinterpret_cast<uint8_t*>(buffer), &size) !=
        ERROR_SUCCESS) {
      return "<missing>";
    }
    return buffer;
  }

  TempDirectory store_;
};

}  // namespace

TEST_F(RegistryStore, CreatesKeysAndReadsValuesBack) {
  HKEY key = nullptr;
  uint32_t disposition = 0;
  // One call creates all three levels of the path, and the disposition speaks for the last one.
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\ZEK\\SGMLCatalog",
                            REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  EXPECT_EQ(SetString(key, "DocTypes0", "-//W3C//DTD HTML 4.0//EN"), ERROR_SUCCESS);
  const uint32_t number = 0x01020304;
  EXPECT_EQ(RegSetValueExA(key, "Count", REG_DWORD, reinterpret_cast<const uint8_t*>(&number), 4),
            ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

  // The intermediate keys exist too, and names match in any letter case.
  HKEY reopened = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\zek", 0, KEY_READ, &reopened),
            ERROR_SUCCESS);
  HKEY catalog = nullptr;
  // The path is taken relative to the open key. The sub-key is already there under another letter
  // case, so it is opened and not created a second time.
  ASSERT_EQ(RegCreateKeyExA(reopened, "sgmlcatalog", 0, KEY_READ, &catalog, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  EXPECT_EQ(QueryString(catalog, "doctypes0"), "-//W3C//DTD HTML 4.0//EN");
  uint32_t type = 0;
  uint32_t size = 0;
  // A null buffer only asks for type and size, so a capacity of 0 is no error here.
  EXPECT_EQ(RegQueryValueExA(catalog, "Count", &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(size, 4u);
  uint8_t small[2];
  size = sizeof small;
  // The buffer holds 2 bytes and the value needs 4: the call fails, but size reports the 4 so that
  // the caller can try again with enough room.
  EXPECT_EQ(RegQueryValueExA(catalog, "Count", &type, small, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(RegQueryValueExA(catalog, "Absent", &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
  RegCloseKey(catalog);
  RegCloseKey(reopened);

  // Other roots are separate.
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  // The variable still held the value of the handle closed earlier, so a failed open must have
  // cleared it.
  EXPECT_EQ(key, nullptr);
}

TEST_F(RegistryStore, ValuesSurviveReopeningTheStore) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\ZEK\\TranslationEngines\\E 4.2", 0,
                            KEY_WRITE, &key, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(SetString(key, "SourceLanguage", "English"), ERROR_SUCCESS);
  // A null name stands for the key's default value, which is read back below under the empty name.
  ASSERT_EQ(SetString(key, nullptr, "default text"), ERROR_SUCCESS);
  RegCloseKey(key);

  // Point the store elsewhere and back: nothing is cached in the process.
  TempDirectory other;
  ::setenv(kRegistryDirectoryVariable, other.Path().c_str(), 1);
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  ::setenv(kRegistryDirectoryVariable, store_.Path().c_str(), 1);

  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\ZEK\\TranslationEngines\\E 4.2", 0,
                          KEY_READ, &key),
            ERROR_SUCCESS);
  EXPECT_EQ(QueryString(key, "SourceLanguage"), "English");
  EXPECT_EQ(QueryString(key, ""), "default text");
  RegCloseKey(key);

  // Only the store and its lock file are left: no half-written copies.
  std::vector<std::string> files;
  // A directory is listed in no fixed order, hence the sort before comparing.
  for (const auto& entry : std::filesystem::directory_iterator(store_.Path())) {
    files.push_back(entry.path().filename().string());
  }
  std::sort(files.begin(), files.end());
  // Each root has its own file, and only HKEY_LOCAL_MACHINE was written in this store.
  EXPECT_EQ(files,
            (std::vector<std::string>{"HKEY_LOCAL_MACHINE.hive", "HKEY_LOCAL_MACHINE.lock"}));
}

TEST_F(RegistryStore, RefusesUnknownTypesAndBadNames) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_WRITE, &key, nullptr),
            ERROR_SUCCESS);
  const uint8_t bytes[3] = {1, 2, 3};
  // Type 3 is refused whatever its data; the next line has a known type, but a DWORD needs four
  // bytes and gets three.
  EXPECT_EQ(RegSetValueExA(key, "Binary", 3, bytes, 3), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegSetValueExA(key, "Short", REG_DWORD, bytes, 3), ERROR_INVALID_PARAMETER);
  HKEY child = nullptr;
  // The text passed is a\\b, with an empty name between its two separators.
  EXPECT_EQ(RegCreateKeyExA(key, "a\\\\b", 0, KEY_WRITE, &child, nullptr), ERROR_INVALID_PARAMETER);
  // One character over the longest name allowed, which is 255.
  EXPECT_EQ(RegCreateKeyExA(key, std::string(256, 'k').c_str(), 0, KEY_WRITE, &child, nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(child, nullptr);
  RegCloseKey(key);
}

TEST_F(RegistryStore, DeletesValuesAndLeafKeysAndEnumeratesInOrder) {
  HKEY root = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "CLSID", 0, KEY_ALL_ACCESS, &root, nullptr),
            ERROR_SUCCESS);
  // Created in the order b, A, c so that the sorted result below cannot come from creation order.
  // The first two paths also create their parent keys.
  for (const char* name : {"{b}\\LocalServer32", "{A}\\ProgID", "{c}"}) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(root, name, 0, KEY_ALL_ACCESS, &key, nullptr), ERROR_SUCCESS);
    SetString(key, "", "x");
    RegCloseKey(key);
  }
  std::vector<std::string> names;
  std::string name;
  // The index counts up until the call fails after the last sub-key. Only direct sub-keys are
  // listed, so ProgID and LocalServer32 do not appear.
  for (uint32_t i = 0; RegEnumKeyExA(root, i, name) == ERROR_SUCCESS; ++i) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"{A}", "{b}", "{c}"}));

  EXPECT_EQ(RegDeleteKeyA(root, "{b}"), ERROR_ACCESS_DENIED);  // has a sub-key
  // Removes the leaf through a path in another letter case. {b} then has no sub-key left, so the
  // same deletion that was denied above succeeds on the next line.
  EXPECT_EQ(RegDeleteKeyA(root, "{B}\\localserver32"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyA(root, "{b}"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyA(root, "{b}"), ERROR_FILE_NOT_FOUND);

  HKEY c = nullptr;
  ASSERT_EQ(RegOpenKeyExA(root, "{c}", 0, KEY_ALL_ACCESS, &c), ERROR_SUCCESS);
  // The null name reaches the default value that the loop stored under "".
  EXPECT_EQ(RegDeleteValueA(c, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValueA(c, nullptr), ERROR_FILE_NOT_FOUND);
  // Deleting succeeds although c is still open on this key, which sets up the checks that follow.
  EXPECT_EQ(RegDeleteKeyA(root, "{c}"), ERROR_SUCCESS);
  // A handle to a deleted key says so.
  uint32_t size = 0;
  EXPECT_EQ(RegQueryValueExA(c, "", nullptr, nullptr, &size), ERROR_KEY_DELETED);
  // Writing through the old handle must not bring the deleted key back.
  EXPECT_EQ(SetString(c, "x", "y"), ERROR_KEY_DELETED);
  // The handle still has to be closed even though its key is gone.
  RegCloseKey(c);
  RegCloseKey(root);
}

TEST_F(RegistryStore, DamagedStoreIsReportedAndNeverOverwritten) {
  const std::string file = store_.File("HKEY_CURRENT_USER.hive");
  // A bare header in the store's format: magic, version 1, no feature bits and a count of
  // 0x7FFFFFFF keys with none following. The length of 16 is given because the text contains
  // zeros.
  const std::string damaged = std::string("EREG\x01\0\0\0\0\0\0\0\xFF\xFF\xFF\x7F", 16);
  std::ofstream(file, std::ios::binary) << damaged;
  HKEY key = nullptr;
  // A damaged store has its own error, so it cannot be mistaken for one that merely lacks the key.
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key), ERROR_BADDB);
  // Creating is the riskier call: if damage were treated as an empty store, saving the new key
  // would replace the file.
  EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_WRITE, &key, nullptr),
            ERROR_BADDB);
  std::ifstream in(file, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, damaged);
}
