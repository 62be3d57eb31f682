// Reading text values through a derived class's key.
#include "core/system/RegistryInterface.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace platform;

namespace {

// Opens a test key under the current user, as the SGML catalog reader opens its own, and
// counts opens and closes.
class TestKeyReader : public RegistryInterface {
public:
  int opens = 0;
  int closes = 0;
  bool failOpen = false;

protected:
  // A null key reports failure to the base class. Only successful opens are counted, so opens and
  // closes should match.
  HKEY OpenKey() override {
    if (failOpen) return nullptr;
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\ZEK\\Test", REG_OPTION_NON_VOLATILE,
                        KEY_READ | KEY_WRITE, &key, nullptr) != ERROR_SUCCESS) {
      return nullptr;
    }
    ++opens;
    return key;
  }
  void CloseKey(HKEY key) override {
    ++closes;
    RegCloseKey(key);
  }
};

class RegistryInterfaceTest : public ::testing::Test {
protected:
  // The variable has to name the temporary directory before the key is created, since it decides
  // which store the registry calls use. Each test has its own fixture object and so begins with an
  // empty store.
  void SetUp() override {
    ::setenv(kRegistryDirectoryVariable, store_.Path().c_str(), 1);
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\ZEK\\Test", 0, KEY_WRITE, &key_,
                              nullptr),
              ERROR_SUCCESS);
  }
  void TearDown() override {
    RegCloseKey(key_);
    ::unsetenv(kRegistryDirectoryVariable);
  }
  // The bytes are stored exactly as given, so callers include the terminating zero in the length:
  // "/schemes/html.txt" is 17 characters and is passed as 18. A failed ASSERT here leaves only
  // this helper, not the test.
  void Set(const char* name, uint32_t type, const std::string& bytes) {
    ASSERT_EQ(RegSetValueExA(key_, name, type, reinterpret_cast<const uint8_t*>(bytes.data()),
                             static_cast<uint32_t>(bytes.size())),
              ERROR_SUCCESS);
  }

  TempDirectory store_;
  HKEY key_ = nullptr;
};

}  // namespace

// Only REG_SZ is accepted. Other types and absent names return false and leave the output alone,
// while a REG_SZ value of no bytes is a success that sets it to empty.
TEST_F(RegistryInterfaceTest, ReadsPlainStringsOnly) {
  Set("FilePath0", REG_SZ, std::string("/schemes/html.txt\0", 18));
  Set("Expanded", REG_EXPAND_SZ, std::string("%HOME%/x\0", 9));
  Set("Number", REG_DWORD, std::string("\x01\0\0\0", 4));
  Set("Empty", REG_SZ, std::string());
  TestKeyReader reader;
  std::string text = "unchanged";
  EXPECT_TRUE(reader.ReadString("FilePath0", text));
  EXPECT_EQ(text, "/schemes/html.txt");
  text = "unchanged";
  EXPECT_FALSE(reader.ReadString("Expanded", text));
  EXPECT_FALSE(reader.ReadString("Number", text));
  EXPECT_FALSE(reader.ReadString("Absent", text));
  EXPECT_EQ(text, "unchanged");
  EXPECT_TRUE(reader.ReadString("Empty", text));
  EXPECT_EQ(text, "");
  // Every read opened the key and closed it again.
  EXPECT_EQ(reader.opens, 5);
  EXPECT_EQ(reader.closes, 5);
  // When the key cannot be opened, the read fails even though the value exists.
  reader.failOpen = true;
  EXPECT_FALSE(reader.ReadString("FilePath0", text));
}

TEST_F(RegistryInterfaceTest, TextEndsAtAnEmbeddedZero) {
  // The 30 bytes are 16 of text, a zero, 11 hidden, a zero and the literal's own terminator. All
  // are stored, but the read stops at the first zero.
  Set("DocTypes0", REG_SZ, std::string("-//W3C//DTD HTML\0hidden tail\0", 30));
  TestKeyReader reader;
  std::string text;
  EXPECT_TRUE(reader.ReadString("DocTypes0", text));
  EXPECT_EQ(text, "-//W3C//DTD HTML");
}

TEST_F(RegistryInterfaceTest, WideReadsWidenTheSystemCodePage) {
  // The bytes are UTF-8: two for the n with tilde and three for the euro sign, 13 with the zero.
  Set("DocTypes0", REG_SZ, std::string("Espa\xC3\xB1ol \xE2\x82\xAC\0", 13));
  TestKeyReader reader;
  std::u16string text = u"unchanged";
  EXPECT_TRUE(reader.ReadWideString("DocTypes0", text));
  EXPECT_EQ(text, u"Espa\u00F1ol \u20AC");
  text = u"unchanged";
  EXPECT_FALSE(reader.ReadWideString("Absent", text));
  EXPECT_EQ(text, u"unchanged");
}

TEST_F(RegistryInterfaceTest, ValuesSurviveReopeningTheStore) {
  Set("DocTypes0", REG_SZ, std::string("kept\0", 5));
  // Closing the key first means that the later read has to come from the store and not from an
  // open handle.
  RegCloseKey(key_);
  key_ = nullptr;
  TempDirectory elsewhere;
  ::setenv(kRegistryDirectoryVariable, elsewhere.Path().c_str(), 1);
  TestKeyReader reader;
  std::string text;
  // The same key name in another directory has no such value, so the directory is looked up again
  // after the variable changes.
  EXPECT_FALSE(reader.ReadString("DocTypes0", text));
  ::setenv(kRegistryDirectoryVariable, store_.Path().c_str(), 1);
  EXPECT_TRUE(reader.ReadString("DocTypes0", text));
  EXPECT_EQ(text, "kept");
  // TearDown closes key_, so it needs a valid handle again.
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\ZEK\\Test", 0, KEY_WRITE, &key_),
            ERROR_SUCCESS);
}
