// The origin map of rewriting dictionaries: keys that are equal entries are one key, whatever
// object stands for them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/CompiledDictionaryFixture.h"
#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"
#include "dictionary/composite/EntryOriginMap.h"
#include "dictionary/model/EntryRep_EX.h"
#include "support/TempDirectory.h"
#include "support/TestEntryBuilder.h"

namespace {

bool Same(const std::optional<Entry_EX>& a, const Entry_EX& b) {
  return a.has_value() && a->GetRep()->Equals(b.GetRep());
}

TEST(EntryOriginMap, EqualEntriesAreOneKeyWhateverObjectStandsForThem) {
  TempDirectory directory;
  // Two records under one headword, and one more.
  const Dictionary_EX compiled =
      OpenCompiledSource(directory, "entry bill\n  pos N\nentry bill\n  pos VT01\nentry zoo\n");
  auto nth = [&](const char* word, std::size_t n) { return CollectAll(compiled.Lookup(word))[n]; };
  const Entry_EX first = nth("bill", 0);
  const Entry_EX firstAgain = nth("bill", 0);
  const Entry_EX second = nth("bill", 1);
  // Every lookup makes a new object; only Equals tells records apart.
  ASSERT_NE(first.GetSharedRep(), firstAgain.GetSharedRep());
  ASSERT_TRUE(first.GetRep()->Equals(firstAgain.GetRep()));
  ASSERT_FALSE(first.GetRep()->Equals(second.GetRep()));

  Dictionary_EX temporary = MakeTemporaryDictionary();
  const Entry_EX x = TestEntryBuilder(temporary, "x").Entry();
  const Entry_EX y = TestEntryBuilder(temporary, "y").Entry();

  EntryOriginMap map;
  map.Insert(first, x);
  EXPECT_TRUE(Same(map.Find(firstAgain), x));
  map.Insert(firstAgain, y);  // the first value stays
  EXPECT_EQ(map.Size(), 1u);
  EXPECT_TRUE(Same(map.Find(first), x));
  EXPECT_FALSE(map.Find(second).has_value());
  EXPECT_FALSE(map.Find(nth("zoo", 0)).has_value());
  map.Insert(second, y);
  EXPECT_EQ(map.Size(), 2u);
  // Many objects of the same two records, in any order, are still the same two keys.
  for (int i = 0; i < 20; ++i) {
    map.Insert(nth("bill", static_cast<std::size_t>(i % 2)), x);
    map.Insert(nth("bill", static_cast<std::size_t>(1 - i % 2)), y);
  }
  EXPECT_EQ(map.Size(), 2u);
  EXPECT_TRUE(Same(map.Find(nth("bill", 1)), y));
  EXPECT_TRUE(Same(map.Find(nth("bill", 0)), x));

  // The same headword in another dictionary is another key.
  const Entry_EX temporaryBill = TestEntryBuilder(temporary, "bill").Entry();
  EXPECT_FALSE(map.Find(temporaryBill).has_value());
  map.Insert(temporaryBill, x);
  EXPECT_EQ(map.Size(), 3u);
}

TEST(EntryOriginMap, EntriesOfAGoneDictionaryAreNeverRecorded) {
  std::optional<Entry_EX> orphan;
  {
    Dictionary_EX temporary = MakeTemporaryDictionary();
    orphan.emplace(TestEntryBuilder(temporary, "gone").Entry());
  }
  Dictionary_EX temporary = MakeTemporaryDictionary();
  const Entry_EX value = TestEntryBuilder(temporary, "value").Entry();
  EntryOriginMap map;
  map.Insert(*orphan, value);
  EXPECT_EQ(map.Size(), 0u);
  EXPECT_FALSE(map.Find(*orphan).has_value());
}

}  // namespace
