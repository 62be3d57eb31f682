// The lookup dictionary's memo of the texts that found nothing, kept across sentences.
#include "dictionary/composite/NothingFoundTexts.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/model/MaybeAnyLongerCallback.h"
#include "dictionary/CompiledDictionaryFixture.h"
#include "dictionary/composite/MakeCompositeLookupDictionary.h"
#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"
#include "support/TempDirectory.h"
#include "support/TestEntryBuilder.h"

namespace {

class CountingCallback : public MaybeAnyLongerCallback {
 public:
  void MaybeAnyLonger() override { ++calls; }
  int calls = 0;
};

class NothingFoundMemo : public ::testing::Test {
 protected:
  NothingFoundMemo()
      : system_(OpenCompiledSource(directory_,
                                   "dictionary-number 1\n"
                                   "entry toy\n  pos N codes=SSSC1101110M0__,000000000000000\n"
                                   "entry \"rubber duck\"\n  pos N codes=SSSC1101110M0__,000000000000000\n")) {
    memo_->KeepFor({system_}, 0);
  }

  Dictionary_EX Lookup() const { return MakeCompositeLookupDictionary({system_}, memo_); }

  TempDirectory directory_;
  Dictionary_EX system_;
  std::shared_ptr<NothingFoundTexts> memo_ = std::make_shared<NothingFoundTexts>();
};

TEST_F(NothingFoundMemo, KeepsWhatALookupThatFoundNothingToldItsCallback) {
  CountingCallback callback;
  EXPECT_TRUE(Lookup().Lookup("rubber", &callback).AtEnd());
  EXPECT_GT(callback.calls, 0);  // "rubber duck" may follow
  EXPECT_EQ(memo_->Find("rubber"), std::optional<bool>(true));

  EXPECT_TRUE(Lookup().Lookup("zebra").AtEnd());
  EXPECT_EQ(memo_->Find("zebra"), std::optional<bool>(false));

  // A text that finds an entry, and its inflected form, are looked up every time.
  EXPECT_EQ(HeadwordsOf(Lookup().Lookup("toys")), std::vector<std::string>{"toys"});
  EXPECT_EQ(memo_->Find("toys"), std::nullopt);
  EXPECT_EQ(memo_->Find("toy"), std::nullopt);
}

TEST_F(NothingFoundMemo, AnswersAKnownTextWithoutLookingItUp) {
  // Set against the dictionary, which has "toy": only the memo answers nothing.
  memo_->Remember("toy", true);
  CountingCallback callback;
  EXPECT_TRUE(Lookup().Lookup("toy", &callback).AtEnd());
  EXPECT_EQ(callback.calls, 1);
  // The same dictionaries without the memo find the entry.
  EXPECT_EQ(HeadwordsOf(MakeCompositeLookupDictionary({system_}).Lookup("toy")),
            std::vector<std::string>{"toy"});
}

TEST_F(NothingFoundMemo, StartsAgainForOtherDictionariesOrVariantAndHoldsNothingWhileEditable) {
  memo_->Remember("zebra", false);
  memo_->KeepFor({system_}, 0);
  EXPECT_EQ(memo_->Find("zebra"), std::optional<bool>(false));

  memo_->KeepFor({system_}, 1);
  EXPECT_EQ(memo_->Find("zebra"), std::nullopt);

  memo_->Remember("zebra", false);
  const Dictionary_EX other = OpenCompiledSource(directory_, "dictionary-number 2\n");
  memo_->KeepFor({system_, other}, 1);
  EXPECT_EQ(memo_->Find("zebra"), std::nullopt);

  // An editable dictionary may gain the text at any time.
  memo_->KeepFor({system_, MakeTemporaryDictionary()}, 1);
  memo_->Remember("zebra", false);
  EXPECT_EQ(memo_->Find("zebra"), std::nullopt);
  EXPECT_TRUE(Lookup().Lookup("zebra").AtEnd());
  EXPECT_EQ(memo_->Find("zebra"), std::nullopt);
}

}  // namespace
