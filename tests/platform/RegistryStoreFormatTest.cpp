// Registry store files: the exact bytes written, and which files are refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/RegistryStoreFormat.h"

namespace {

using platform::ParseRegistryStore;
using platform::RegistryStore;
using platform::SerializeRegistryStore;

// Writes the lowest byte first by shifting, so the result does not depend on the machine's byte
// order: 7 becomes 07 00 00 00.
std::string U32(uint32_t value) {
  std::string out;
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  return out;
}

// A four-byte length, then the bytes with no terminator: "Count" takes 4 + 5 = 9 bytes.
std::string Counted(const std::string& bytes) {
  return U32(static_cast<uint32_t>(bytes.size())) + bytes;
}

// Sixteen bytes: the magic at 0, the version at 4, the feature bits at 8 and the number of keys at
// 12. The refusal cases cut at these offsets.
std::string Header(uint32_t keys) { return "EREG" + U32(1) + U32(0) + U32(keys); }

// One key "Software" with a DWORD value "Count".
std::string OneKeyFile(uint32_t type, const std::string& data) {
  // The 1 after the path is the number of values. Type and data are left to the caller so that bad
  // pairs can be built.
  return Header(1) + Counted("Software") + U32(1) + Counted("Count") + U32(type) + Counted(data);
}

TEST(RegistryStoreFormat, WritesTheLayoutAndReadsItBack) {
  const RegistryStore store = {
      {"", {{"", platform::REG_SZ, std::string("root\0", 5)}}},
      {"Software", {}},
      {"Software\\Engine",
       {{"Path", platform::REG_EXPAND_SZ, "%HOME%"}, {"Count", platform::REG_DWORD, U32(7)}}},
  };
  // Assembled by hand from the helpers above, so an error that writer and reader share cannot
  // cancel itself out in the round trip.
  const std::string expected = Header(3) + Counted("") + U32(1) + Counted("") +
                               U32(platform::REG_SZ) + Counted(std::string("root\0", 5)) +
                               Counted("Software") + U32(0) + Counted("Software\\Engine") + U32(2) +
                               Counted("Path") + U32(platform::REG_EXPAND_SZ) + Counted("%HOME%") +
                               Counted("Count") + U32(platform::REG_DWORD) + Counted(U32(7));
  const std::string bytes = SerializeRegistryStore(store);
  EXPECT_EQ(bytes, expected);

  RegistryStore back;
  ASSERT_TRUE(ParseRegistryStore(bytes, back));
  // The sizes are asserted before indexing, here and for the values, because a shorter result
  // would be read past its end.
  ASSERT_EQ(back.size(), store.size());
  for (size_t k = 0; k < store.size(); ++k) {
    EXPECT_EQ(back[k].path, store[k].path);
    ASSERT_EQ(back[k].values.size(), store[k].values.size());
    for (size_t v = 0; v < store[k].values.size(); ++v) {
      EXPECT_EQ(back[k].values[v].name, store[k].values[v].name);
      EXPECT_EQ(back[k].values[v].type, store[k].values[v].type);
      EXPECT_EQ(back[k].values[v].data, store[k].values[v].data);
    }
  }
}

TEST(RegistryStoreFormat, RefusesFilesNotOfTheLayout) {
  const std::string good = OneKeyFile(platform::REG_DWORD, U32(1));
  RegistryStore store;
  // Shows that the base file is accepted, so a case derived from it fails because of its one
  // change.
  ASSERT_TRUE(ParseRegistryStore(good, store));

  struct Case {
    const char* what;
    std::string bytes;
  };
  // The header cases replace one four-byte field and keep the rest of the good file. The two huge
  // counts have few or no bytes behind them, and the length of 100 has only 12 bytes after it. A
  // DWORD must hold exactly four bytes.
  const Case cases[] = {
      {"empty", ""},
      {"wrong magic", "EREX" + good.substr(4)},
      {"another version", "EREG" + U32(2) + good.substr(8)},
      {"a feature bit", "EREG" + U32(1) + U32(1) + good.substr(12)},
      {"cut short", good.substr(0, good.size() - 1)},
      {"bytes after the last key", good + "x"},
      {"more keys than bytes", Header(0x7FFFFFFF) + Counted("Software") + U32(0)},
      {"more values than bytes", Header(1) + Counted("Software") + U32(0x7FFFFFFF)},
      {"a length past the end", Header(1) + U32(100) + "Software" + U32(0)},
      {"an unknown type", OneKeyFile(3, U32(1))},
      {"a DWORD of three bytes", OneKeyFile(platform::REG_DWORD, "abc")},
      {"an empty name in the path", Header(1) + Counted("Software\\\\Engine") + U32(0)},
      {"a name too long", Header(1) + Counted(std::string(256, 'k')) + U32(0)},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(ParseRegistryStore(c.bytes, store)) << c.what;
  }
  // A name of the longest length is still a name.
  EXPECT_TRUE(ParseRegistryStore(Header(1) + Counted(std::string(255, 'k')) + U32(0), store));
}

}  // namespace
