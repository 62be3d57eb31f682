// Writing and removing the server's registry entries.
#include "server/translation/process/ServerRegistration.h"

#include "support/TempDirectory.h"

#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Calls RegisterServer and UnregisterServer inside the test process and reads the outcome back
// with the registry functions; no server is started, so this path need not exist. An environment
// variable directs both sides to a temporary store, which is new for each test because GoogleTest
// builds a new fixture each time. Stale entries, neighbouring keys and a damaged store are
// prepared beforehand to show what registration replaces, what it spares and how it fails.
constexpr const char* kModule = "/opt/engine/bin/translation_server";

class ServerRegistration : public ::testing::Test {
protected:
  void SetUp() override { ::setenv(kRegistryDirectoryVariable, registry_.Path().c_str(), 1); }
  // Runs before registry_ is destroyed, so the variable does not go on naming a removed directory.
  void TearDown() override { ::unsetenv(kRegistryDirectoryVariable); }

  // True only if the key can be opened for reading, so an unreadable store counts as a missing key
  // as well.
  static bool KeyExists(HKEY root, const std::string& key) {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
    RegCloseKey(opened);
    return true;
  }

  // The string value, or nothing when the key or value is missing.
  static std::optional<std::string> StringValue(HKEY root, const std::string& key,
                                                const char* name) {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return {};
    // A value longer than 1024 bytes makes the query fail and so reads as missing; the values used
    // here are far shorter.
    std::vector<uint8_t> data(1024);
    uint32_t size = static_cast<uint32_t>(data.size());
    uint32_t type = 0;
    const LSTATUS status = RegQueryValueExA(opened, name, &type, data.data(), &size);
    RegCloseKey(opened);
    // The check for size 0 also protects the subtraction below, which would wrap round to a huge
    // length.
    if (status != ERROR_SUCCESS || type != REG_SZ || size == 0) return {};
    // The stored size counts the terminating zero: "English" takes 8 bytes and gives back 7
    // characters.
    return std::string(reinterpret_cast<const char*>(data.data()), size - 1);
  }

  // Creates the key if it is missing; a null name sets the key's default value. The length
  // includes the terminating zero, which StringValue takes off again.
  static void SetString(HKEY root, const std::string& key, const char* name,
                        const std::string& text) {
    HKEY opened = nullptr;
    ASSERT_EQ(RegCreateKeyExA(root, key.c_str(), 0, KEY_WRITE, &opened, nullptr), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(opened, name, REG_SZ, reinterpret_cast<const uint8_t*>(text.c_str()),
                             static_cast<uint32_t>(text.size() + 1)),
              ERROR_SUCCESS);
    RegCloseKey(opened);
  }

  TempDirectory registry_;
};

const std::string kClassKey = "CLSID\\{335EACE0-D63C-47a9-8BA9-9C689988B994}";
const std::string kDirectoryKey =
    "Software\\ZEK\\TranslationEngines\\Quenbrook E to S Translation Engine 4.2";

}  // namespace

TEST_F(ServerRegistration, WritesEveryEntryAsStrings) {
  // In the table below a null name stands for the key's default value.
  ASSERT_EQ(RegisterServer(kModule), S_OK);
  const struct {
    HKEY root;
    std::string key;
    const char* name;
    std::string value;
  } entries[] = {
      {HKEY_CLASSES_ROOT, "AppID\\{96B5D48C-FE04-4622-ADE5-A065EC7B457A}", nullptr,
       "ZEKESTranslationEngine"},
      {HKEY_CLASSES_ROOT, "AppID\\ZEKESTranslationEngine", "AppID",
       "{96B5D48C-FE04-4622-ADE5-A065EC7B457A}"},
      {HKEY_LOCAL_MACHINE, kDirectoryKey, "SourceLanguage", "English"},
      {HKEY_LOCAL_MACHINE, kDirectoryKey, "TranslationLanguage", "Spanish"},
      {HKEY_LOCAL_MACHINE, kDirectoryKey, "TranslationEngine",
       "ZEKESTranslationEngine.TranslationEngine.1"},
      {HKEY_CLASSES_ROOT, "ZEKESTranslationEngine.TranslationEngine.1", nullptr,
       "Quenbrook E to S TranslationEngine Class"},
      {HKEY_CLASSES_ROOT, "ZEKESTranslationEngine.TranslationEngine.1\\CLSID", nullptr,
       "{335EACE0-D63C-47a9-8BA9-9C689988B994}"},
      {HKEY_CLASSES_ROOT, "ZEKESTranslationEngine.TranslationEngine", nullptr,
       "Quenbrook E to S TranslationEngine Class"},
      {HKEY_CLASSES_ROOT, "ZEKESTranslationEngine.TranslationEngine\\CLSID", nullptr,
       "{335EACE0-D63C-47a9-8BA9-9C689988B994}"},
      {HKEY_CLASSES_ROOT, kClassKey, nullptr, "Quenbrook E to S TranslationEngine Class"},
      {HKEY_CLASSES_ROOT, kClassKey, "AppID", "{96B5D48C-FE04-4622-ADE5-A065EC7B457A}"},
      {HKEY_CLASSES_ROOT, kClassKey + "\\ProgID", nullptr,
       "ZEKESTranslationEngine.TranslationEngine.1"},
      {HKEY_CLASSES_ROOT, kClassKey + "\\VersionIndependentProgID", nullptr,
       "ZEKESTranslationEngine.TranslationEngine"},
      {HKEY_CLASSES_ROOT, kClassKey + "\\LocalServer32", nullptr, kModule},
  };
  for (const auto& entry : entries) {
    // A missing value comes back as an empty optional, which is unequal to any string, so it fails
    // the check without stopping the loop; the key and name are printed to tell the rows apart.
    EXPECT_EQ(StringValue(entry.root, entry.key, entry.name), entry.value)
        << entry.key << " " << (entry.name != nullptr ? entry.name : "(default)");
  }
  // The class's key is spelt as registered (keys compare without regard to case).
  std::string name;
  HKEY classes = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "CLSID", 0, KEY_READ, &classes), ERROR_SUCCESS);
  // Opening the key by name would succeed with any spelling, so the stored name is listed instead.
  // Index 0 is enough because the store began empty and the server registers a single class.
  ASSERT_EQ(RegEnumKeyExA(classes, 0, name), ERROR_SUCCESS);
  RegCloseKey(classes);
  EXPECT_EQ(name, "{335EACE0-D63C-47a9-8BA9-9C689988B994}");
}

TEST_F(ServerRegistration, RegisteringAgainRemakesTheClassAndDirectoryKeys) {
  // Another path than kModule, so that the later check on LocalServer32 proves the second
  // registration replaced it.
  ASSERT_EQ(RegisterServer("/old/place/translation_server"), S_OK);
  // Leftovers of three kinds: a subkey of the class, a value in the directory key and a value in a
  // program id key. The first two must vanish with their remade keys, the third must stay.
  SetString(HKEY_CLASSES_ROOT, kClassKey + "\\InprocServer32", nullptr, "/stale/library.so");
  SetString(HKEY_LOCAL_MACHINE, kDirectoryKey, "Stale", "1");
  SetString(HKEY_CLASSES_ROOT, "ZEKESTranslationEngine.TranslationEngine", "Kept", "1");

  ASSERT_EQ(RegisterServer(kModule), S_OK);
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, kClassKey + "\\InprocServer32"));
  EXPECT_EQ(StringValue(HKEY_LOCAL_MACHINE, kDirectoryKey, "Stale"), std::nullopt);
  EXPECT_EQ(StringValue(HKEY_CLASSES_ROOT, kClassKey + "\\LocalServer32", nullptr), kModule);
  // Keys not marked for forced removal are written over, not remade.
  EXPECT_EQ(StringValue(HKEY_CLASSES_ROOT, "ZEKESTranslationEngine.TranslationEngine", "Kept"),
            "1");
}

TEST_F(ServerRegistration, UnregisteringRemovesOnlyTheServersOwnKeys) {
  // Neighbours under the shared keys.
  SetString(HKEY_LOCAL_MACHINE, "Software\\ZEK\\TranslationEngines\\Another Engine 1.0",
            "SourceLanguage", "English");
  SetString(HKEY_CLASSES_ROOT, "CLSID\\{00000000-1111-2222-3333-444444444444}", nullptr, "Other");
  SetString(HKEY_CLASSES_ROOT, "AppID\\{00000000-1111-2222-3333-444444444444}", nullptr, "Other");
  ASSERT_EQ(RegisterServer(kModule), S_OK);

  ASSERT_EQ(UnregisterServer(), S_OK);
  // The literals are wrapped because the elements of a braced list in a range-for must share one
  // type. Testing the top keys is enough, as a subkey cannot outlast its parent.
  for (const std::string& key :
       {kClassKey, std::string("ZEKESTranslationEngine.TranslationEngine.1"),
        std::string("ZEKESTranslationEngine.TranslationEngine"),
        std::string("AppID\\{96B5D48C-FE04-4622-ADE5-A065EC7B457A}"),
        std::string("AppID\\ZEKESTranslationEngine")}) {
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, key)) << key;
  }
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kDirectoryKey));
  // The neighbours sit beside the removed keys, so finding them also proves that the shared
  // parents were kept.
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, "Software\\ZEK\\TranslationEngines\\Another Engine 1.0"));
  EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, "CLSID\\{00000000-1111-2222-3333-444444444444}"));
  EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, "AppID\\{00000000-1111-2222-3333-444444444444}"));

  // Unregistering what is not registered succeeds and leaves the shared keys alone.
  EXPECT_EQ(UnregisterServer(), S_OK);
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, "Software\\ZEK\\TranslationEngines"));
}

// The server's own entries failing is a failed registration, even though the class entries,
// written after them, succeed.
TEST_F(ServerRegistration, ADamagedStoreIsAFailureAndTheOtherRootIsStillWritten) {
  // The unnamed stream is closed at the end of the statement, so the text is in the file before
  // RegisterServer opens the store. Only the local machine root is damaged; the classes root stays
  // readable.
  std::ofstream(registry_.File("HKEY_LOCAL_MACHINE.hive")) << "not a registry store";
  // The expected result is the Win32 code in HRESULT form: ERROR_BADDB is 1009, or 0x3F1, which
  // gives 0x800703F1.
  EXPECT_EQ(RegisterServer(kModule), MakeHResult(0x80070000u | ERROR_BADDB));
  EXPECT_EQ(StringValue(HKEY_CLASSES_ROOT, kClassKey + "\\LocalServer32", nullptr), kModule);
  // Removal follows the same rule: the failure is reported, yet the class key in the undamaged
  // root is still deleted.
  EXPECT_EQ(UnregisterServer(), MakeHResult(0x80070000u | ERROR_BADDB));
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, kClassKey));
}
