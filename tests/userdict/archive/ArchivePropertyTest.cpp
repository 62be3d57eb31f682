// Thousands of random adds, updates, deletes and finds against a std::map, with the trie rules
// checked after every step and the whole file every 100 steps; the archive grows past 2000 records, so its node table grows twice and moves
// record areas out of the way.
#include "userdict/archive/ArchiveFixture.h"

#include "userdict/archive/ArchiveKey.h"

#include <map>
#include <random>

namespace {

class ArchivePropertyTest : public ArchiveFixture {
protected:
  // Short keys over few letters, in random case and spacing, so that keys share prefixes and
  // suffixes and often meet an existing key in other letters.
  std::string RandomKey() {
    static const char kLetters[] = "abcdABCD";
    std::string key = random_() % 4 == 0 ? " " : "";
    const std::size_t length = 1 + random_() % 9;
    for (std::size_t i = 0; i < length; ++i) {
      key += kLetters[random_() % 8];
      if (random_() % 10 == 0) key += random_() % 2 == 0 ? " " : "  ";
    }
    return key;
  }

  std::string RandomText() { return std::string(random_() % 12, static_cast<char>('e' + random_() % 5)); }

  TMARecord RandomRecord(const std::string& key) {
    std::string text1 = RandomText();
    if (text1.empty()) text1 = "x";
    return TMARecord(key, text1, RandomText(), RandomText());
  }

  void ExpectModelMatches(std::size_t step, bool checkSearches) {
    const ArchiveCheck check = CheckArchiveFile(path_, checkSearches);
    ASSERT_EQ(check.fault, "") << "after step " << step;
    ASSERT_EQ(check.records.size(), model_.size()) << "after step " << step;
    auto stored = check.records.begin();
    for (const auto& [key, expected] : model_) {
      bool same = stored->first == key;
      for (int i = 0; i < 4; ++i) same = same && stored->second.record.Text(i) == expected.Text(i);
      ASSERT_TRUE(same) << "after step " << step << ": '" << stored->first << "' against '"
                        << key << "'";
      ++stored;
    }
  }

  void AddStep() {
    TMARecord record = RandomRecord(RandomKey());
    std::string key = record.Text(0);
    ASSERT_TRUE(archive_.AddRecord(key, record));
    TMARecord expected = record;
    ASSERT_TRUE(NormalizeArchiveRecord(expected));
    model_[ArchiveLookupKey(expected.Text(0))] = expected;
  }

  const std::string& SomeStoredKey() {
    auto it = model_.begin();
    std::advance(it, random_() % model_.size());
    return it->first;
  }

  void UpdateStep() {
    const std::string oldKey = SomeStoredKey();
    TMARecord record = Find(oldKey, random_() % 2 == 0);
    ASSERT_EQ(ArchiveLookupKey(record.Text(0)), oldKey);
    TMARecord changed = RandomRecord(random_() % 3 == 0 ? RandomKey() : record.Text(0));
    changed.SetForwardNode(record.GetForwardNode());
    changed.SetBackwardNode(record.GetBackwardNode());
    ASSERT_TRUE(archive_.UpdateRecord(changed));
    TMARecord expected = changed;
    ASSERT_TRUE(NormalizeArchiveRecord(expected));
    model_.erase(oldKey);
    model_[ArchiveLookupKey(expected.Text(0))] = expected;
  }

  void DeleteStep() {
    const std::string key = SomeStoredKey();
    ASSERT_TRUE(Delete(key));
    model_.erase(key);
  }

  void FindStep() {
    const std::string key = random_() % 2 == 0 ? SomeStoredKey() : RandomKey();
    for (const bool forward : {true, false}) {
      TMARecord record;
      std::string query = key;
      const auto expected = model_.find(ArchiveLookupKey(key));
      ASSERT_EQ(archive_.FindRecord(query, record, forward), expected != model_.end()) << key;
      if (expected != model_.end()) {
        ASSERT_EQ(record.Text(1), expected->second.Text(1));
      }
    }
  }

  std::mt19937 random_{20261214};
  std::map<std::string, TMARecord> model_;
};

TEST_F(ArchivePropertyTest, RandomOperationsAgreeWithAMap) {
  std::size_t step = 0;
  const auto run = [&](int addShare, int updateShare, int deleteShare) {
    const int roll = static_cast<int>(random_() % 100);
    if (model_.empty() || roll < addShare) {
      AddStep();
    } else if (roll < addShare + updateShare) {
      UpdateStep();
    } else if (roll < addShare + updateShare + deleteShare) {
      DeleteStep();
    } else {
      FindStep();
    }
    ++step;
    ASSERT_EQ(CheckTrieRules(Bytes()), "") << "after step " << step;
    if (step % 100 == 0) ExpectModelMatches(step, step % 500 == 0);
  };
  while (model_.size() < 2050 && !HasFatalFailure()) run(80, 5, 5);
  for (int i = 0; i < 1000 && !HasFatalFailure(); ++i) run(25, 25, 35);
  ExpectModelMatches(step, /*checkSearches=*/true);

  const std::vector<uint8_t> bytes = Bytes();
  EXPECT_GE(HeaderU32(bytes, 16), 48u + 6000 * 20) << "the node table grew twice";
  // The areas that stood where the table grew now lie behind it.
  EXPECT_GT(step, 2500u);
}

}  // namespace
