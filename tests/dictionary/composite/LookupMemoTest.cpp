// The lookup dictionary's memo of what lookups found, kept across sentences.
#include "dictionary/composite/LookupMemo.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/model/MaybeAnyLongerCallback.h"
#include "dictionary/CompiledDictionaryFixture.h"
#include "dictionary/composite/CompositeDictionaryRep_EX.h"
#include "dictionary/composite/MakeCompositeLookupDictionary.h"
#include "dictionary/model/IteratorElements.h"
#include "dictionary/rulesets/RebuildAttempts.h"
#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"
#include "support/TempDirectory.h"
#include "support/TestEntryBuilder.h"

namespace {

class CountingCallback : public MaybeAnyLongerCallback {
 public:
  void MaybeAnyLonger() override { ++calls; }
  int calls = 0;
};

class LookupMemoTest : public ::testing::Test {
 protected:
  LookupMemoTest()
      : system_(OpenCompiledSource(directory_,
                                   "dictionary-number 1\n"
                                   "entry toy\n  pos N codes=SSSC1101110M0__,000000000000000\n"
                                   "entry \"rubber duck\"\n  pos N codes=SSSC1101110M0__,000000000000000\n")) {
    memo_->KeepFor({system_}, 0);
  }

  Dictionary_EX Lookup() const { return MakeCompositeLookupDictionary({system_}, memo_); }

  // Every entry a new lookup dictionary over the memo finds for the text, by headword.
  std::vector<std::string> EveryHeadword(const std::string& text,
                                         MaybeAnyLongerCallback* callback = nullptr) const {
    const Dictionary_EX lookup = Lookup();
    auto& composite = dynamic_cast<CompositeDictionaryRep_EX&>(*lookup.GetRep());
    std::vector<std::string> headwords;
    for (const Entry_EX& entry :
         composite.LookupEveryEntry(text.data(), static_cast<uint32_t>(text.size()), callback)) {
      headwords.push_back(entry.GetHeadword());
    }
    return headwords;
  }

  TempDirectory directory_;
  Dictionary_EX system_;
  std::shared_ptr<LookupMemo> memo_ = std::make_shared<LookupMemo>();
};

TEST_F(LookupMemoTest, KeepsWhatALookupThatFoundNothingToldItsCallback) {
  CountingCallback callback;
  EXPECT_TRUE(Lookup().Lookup("rubber", &callback).AtEnd());
  EXPECT_GT(callback.calls, 0);  // "rubber duck" may follow
  EXPECT_EQ(memo_->FindNothing("rubber"), std::optional<bool>(true));

  EXPECT_TRUE(Lookup().Lookup("zebra").AtEnd());
  EXPECT_EQ(memo_->FindNothing("zebra"), std::optional<bool>(false));

  // A text that finds an entry, and its inflected form, are looked up every time.
  EXPECT_EQ(HeadwordsOf(Lookup().Lookup("toys")), std::vector<std::string>{"toys"});
  EXPECT_EQ(memo_->FindNothing("toys"), std::nullopt);
  EXPECT_EQ(memo_->FindNothing("toy"), std::nullopt);
}

TEST_F(LookupMemoTest, AnswersAKnownTextWithoutLookingItUp) {
  // Set against the dictionary, which has "toy": only the memo answers nothing.
  memo_->RememberNothing("toy", true);
  CountingCallback callback;
  EXPECT_TRUE(Lookup().Lookup("toy", &callback).AtEnd());
  EXPECT_EQ(callback.calls, 1);
  // The same dictionaries without the memo find the entry.
  EXPECT_EQ(HeadwordsOf(MakeCompositeLookupDictionary({system_}).Lookup("toy")),
            std::vector<std::string>{"toy"});
}

TEST_F(LookupMemoTest, KeepsTheDictionarysOwnEntriesButNotRebuiltOnes) {
  CountingCallback callback;
  EXPECT_EQ(EveryHeadword("toy", &callback), std::vector<std::string>{"toy"});
  ASSERT_TRUE(memo_->Find("toy"));
  EXPECT_EQ(memo_->Find("toy")->entries.size(), 1u);

  // The plural's entry is built in the sentence's temporary dictionary: looked up every time.
  EXPECT_EQ(EveryHeadword("toys"), std::vector<std::string>{"toys"});
  EXPECT_EQ(memo_->Find("toys"), std::nullopt);

  EXPECT_EQ(EveryHeadword("rubber", &callback), std::vector<std::string>{});
  EXPECT_EQ(memo_->FindNothing("rubber"), std::optional<bool>(true));
}

TEST_F(LookupMemoTest, CountsTheRebuildsThatKeepALookupOutOfTheMemo) {
  const uint64_t before = RebuildAttempts();
  EXPECT_EQ(EveryHeadword("toy"), std::vector<std::string>{"toy"});
  EXPECT_EQ(RebuildAttempts(), before);
  EXPECT_EQ(EveryHeadword("toys"), std::vector<std::string>{"toys"});
  EXPECT_GT(RebuildAttempts(), before);
}

TEST_F(LookupMemoTest, AnswersAKnownTextWithItsEntriesAndWhatItToldTheCallback) {
  // Set against the dictionary: only the memo answers "zebra" with "rubber duck".
  memo_->Remember("zebra", IteratorElements(system_.Lookup("rubber duck")), true);
  CountingCallback callback;
  EXPECT_EQ(EveryHeadword("zebra", &callback), std::vector<std::string>{"rubber duck"});
  EXPECT_EQ(callback.calls, 1);

  // Another translator's memo for the same dictionaries and variant shares what was kept.
  LookupMemo other;
  other.KeepFor({system_}, 0);
  EXPECT_TRUE(other.Find("zebra"));
  other.KeepFor({system_}, 1);
  EXPECT_EQ(other.Find("zebra"), std::nullopt);
}

TEST_F(LookupMemoTest, StartsAgainForOtherDictionariesOrVariantAndHoldsNothingWhileEditable) {
  memo_->RememberNothing("zebra", false);
  memo_->KeepFor({system_}, 0);
  EXPECT_EQ(memo_->FindNothing("zebra"), std::optional<bool>(false));

  memo_->KeepFor({system_}, 1);
  EXPECT_EQ(memo_->FindNothing("zebra"), std::nullopt);

  memo_->RememberNothing("zebra", false);
  const Dictionary_EX other = OpenCompiledSource(directory_, "dictionary-number 2\n");
  memo_->KeepFor({system_, other}, 1);
  EXPECT_EQ(memo_->FindNothing("zebra"), std::nullopt);

  // An editable dictionary may gain the text at any time.
  memo_->KeepFor({system_, MakeTemporaryDictionary()}, 1);
  memo_->RememberNothing("zebra", false);
  EXPECT_EQ(memo_->FindNothing("zebra"), std::nullopt);
  EXPECT_TRUE(Lookup().Lookup("zebra").AtEnd());
  EXPECT_EQ(memo_->FindNothing("zebra"), std::nullopt);
}

}  // namespace
