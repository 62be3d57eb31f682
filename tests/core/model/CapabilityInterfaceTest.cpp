// Capabilities asked for by name and confirmed by class, and the blocked-translation test.
#include "core/model/DictionaryHandleForwarding.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/model/CapabilityNames.h"
#include "core/model/Dictionary.h"
#include "core/model/DictionaryLearningInterface_.h"
#include "core/model/WordListInterfaces.h"
#include "support/SpyDictionaryRep.h"
#include "support/SpyLearningInterface.h"
#include "support/SpyRep.h"

namespace {

// Checks how a dictionary's optional capabilities are found: the dictionary is asked by an exact
// name, and the object it answers with counts only if it is of the requested class.
// SpyDictionaryRep holds the objects offered under each name and records the names asked, so the
// tests can check both the answer and the question. The learning capability adds an availability
// condition and remembered answers, which are tested against changing flags and replaced objects.
// The last test uses a learning interface's recorded weights to decide whether a translation is
// blocked.
class ListsEverything : public LowerCaseWordsInterface_ {
public:
  bool IsListed(const char*) override { return true; }
};

// Plays the answer of the wrong class: it is offered under names whose capability it does not
// implement, so the lookup must turn it down even though the name matched.
class ListsNothing : public CannotBeginSentInterface_ {
public:
  bool IsListed(const char*) override { return false; }
};

using Learning = DictionaryLearningInterface_<FinePOS_EX, Paraphrase_EX>;
using SpyLearning = SpyLearningInterface<FinePOS_EX, Paraphrase_EX>;

TEST(FindCapability, AsksByTheExactNameAndConfirmsTheClass) {
  SpyDictionaryRep dictionary;
  auto* lowerCase =
      dictionary.Offer(kLowerCaseWordsInterfaceName, std::make_unique<ListsEverything>());
  // An answer of another class than the one asked for.
  dictionary.Offer(kCanUseUpPeriodInterfaceName, std::make_unique<ListsNothing>());

  EXPECT_EQ(FindCapability<LowerCaseWordsInterface_>(dictionary, kLowerCaseWordsInterfaceName),
            lowerCase);
  // The name is known and an object comes back, but it is not a CanUseUpPeriodInterface_, so the
  // result is null just as for the next name, under which nothing was offered.
  EXPECT_EQ(FindCapability<CanUseUpPeriodInterface_>(dictionary, kCanUseUpPeriodInterfaceName),
            nullptr);
  EXPECT_EQ(FindCapability<CannotEndSentInterface_>(dictionary, kCannotEndSentInterfaceName),
            nullptr);
  // Each lookup asks exactly once and passes the name on unchanged. This is checked before the
  // misspelled names below add their own entries.
  EXPECT_EQ(dictionary.askedNames,
            (std::vector<std::string>{"LowerCaseWordsInterface_", "CanUseUpPeriodInterface_",
                                      "CannotEndSentInterface_"}));

  // Names compare exactly: other letter case or a missing underscore is another name.
  EXPECT_EQ(FindCapability<LowerCaseWordsInterface_>(dictionary, "lowercasewordsinterface_"),
            nullptr);
  EXPECT_EQ(FindCapability<LowerCaseWordsInterface_>(dictionary, "LowerCaseWordsInterface"),
            nullptr);
}

TEST(FindCapability, NoDictionaryAnswersTheLockingCapability) {
  SpyDictionaryRep dictionary;
  EXPECT_EQ(FindCapability<Dictionary<Entry_EX>::LockingInterface_>(dictionary,
                                                                     kLockingInterfaceName),
            nullptr);
  // The name asked is a string of its own and does not follow from the C++ class name, so renaming
  // the class must not change it.
  EXPECT_EQ(dictionary.askedNames.back(), "Dictionary_EJ_35UserDict_LockingInterface");
}

TEST(CapabilityNames, SpecialWordNamesEndInAnUnderscoreAndTheOthersDoNot) {
  // The names are compared character by character, so the closing underscore is part of the key
  // and dropping it would make the capability unfindable.
  for (const char* name :
       {kAlmightyIdiomInterfaceName, kGrammaticalFormWordsInterfaceName,
        kLowerCaseWordsInterfaceName, kCannotBeginSentInterfaceName, kCannotEndSentInterfaceName,
        kCannotBeginAndEndSentInterfaceName, kCanUseUpPeriodInterfaceName,
        kSingleWordsWithPeriodsInterfaceName}) {
    EXPECT_EQ(std::string(name).back(), '_') << name;
  }
  for (const char* name :
       {kDictionaryLearningInterfaceName, kMiscelaneousDictionaryInfoInterfaceName,
        kInOrderDictionaryIteratorInterfaceName, kUDBrowsingAndEditingInterfaceName,
        kLockingInterfaceName}) {
    EXPECT_NE(std::string(name).back(), '_') << name;
  }
}

TEST(FindLearningCapability, RequireAvailableHidesAnUnavailableInterface) {
  struct Case {
    bool available;
    bool requireAvailable;
    bool found;
  };
  // Availability matters only when the caller requires it: an unavailable interface is hidden with
  // requireAvailable true, yet returned with it false.
  for (Case c : {Case{true, true, true}, Case{true, false, true}, Case{false, true, false},
                 Case{false, false, true}}) {
    SpyDictionaryRep dictionary;
    auto* learning =
        dictionary.Offer(kDictionaryLearningInterfaceName, std::make_unique<SpyLearning>());
    learning->available = c.available;
    Learning* answer = FindLearningCapability(dictionary, c.requireAvailable);
    EXPECT_EQ(answer, c.found ? learning : nullptr)
        << "available " << c.available << " requireAvailable " << c.requireAvailable;
    // The dictionary is asked once whatever the outcome; being unavailable does not lead to a
    // second question.
    EXPECT_EQ(dictionary.askedNames, std::vector<std::string>{"DictionaryLearningInterface"});
  }

  // With nothing offered the answer is null even for a caller that does not insist on
  // availability.
  SpyDictionaryRep withoutLearning;
  EXPECT_EQ(FindLearningCapability(withoutLearning, /*requireAvailable=*/false), nullptr);
}

// The answers are remembered for a few objects: asked round after round about more objects than
// that, some of other classes, and with availability changing between rounds, every answer
// stays what the class and the availability of the moment make it.
TEST(FindLearningCapability, RepeatedQuestionsKeepTheirAnswers) {
  constexpr int kDictionaries = 7;
  std::vector<std::unique_ptr<SpyDictionaryRep>> dictionaries;
  std::vector<SpyLearning*> learnings;
  for (int d = 0; d < kDictionaries; ++d) {
    dictionaries.push_back(std::make_unique<SpyDictionaryRep>());
    // Of indexes 0 to 6, numbers 2 and 5 get an object of the wrong class, and null is noted as
    // their expected answer. Remembered hits and remembered misses are thus mixed in every round.
    if (d % 3 == 2) {
      dictionaries.back()->Offer(kDictionaryLearningInterfaceName,
                                 std::make_unique<ListsNothing>());
      learnings.push_back(nullptr);
    } else {
      learnings.push_back(dictionaries.back()->Offer(kDictionaryLearningInterfaceName,
                                                     std::make_unique<SpyLearning>()));
    }
  }
  for (int round = 0; round < 4; ++round) {
    for (int d = 0; d < kDictionaries; ++d) {
      SpyLearning* learning = learnings[d];
      // The flag flips from round to round: dictionary 0 is available in rounds 0 and 2 but not in
      // 1 and 3. Remembering the class of an object is fine, but remembering its availability
      // would give a stale answer one round later.
      if (learning != nullptr) learning->available = (round + d) % 2 == 0;
      const bool available = learning != nullptr && learning->available;
      // Asked first without and then with the requirement, so the second question meets an object
      // just seen and must still read the current flag.
      EXPECT_EQ(FindLearningCapability(*dictionaries[d], false), learning)
          << "round " << round << " dictionary " << d;
      EXPECT_EQ(FindLearningCapability(*dictionaries[d], true), available ? learning : nullptr)
          << "round " << round << " dictionary " << d;
    }
  }
  // Objects freed and others made, perhaps at the same addresses, of the other class.
  for (int again = 0; again < 3; ++again) {
    {
      // This dictionary and its interface are destroyed at the end of the block, before the next
      // one is made. If the new object gets the old address, an answer remembered by address alone
      // would wrongly report a learning interface.
      SpyDictionaryRep with;
      auto* learning =
          with.Offer(kDictionaryLearningInterfaceName, std::make_unique<SpyLearning>());
      EXPECT_EQ(FindLearningCapability(with, false), learning);
    }
    SpyDictionaryRep without;
    without.Offer(kDictionaryLearningInterfaceName, std::make_unique<ListsNothing>());
    EXPECT_EQ(FindLearningCapability(without, false), nullptr);
  }
}

TEST(IsTranslationBlocked, OnlyARecordedWeightOfExactlyMinusOneBlocks) {
  auto* entry = new SpyRep;
  // The three handles share one entry and differ by index, so the entry's count is 3 from here on.
  SpyFinePOS fine(entry, 1);
  SpyParaphrase paraphrase(entry, 2);
  SpyParaphrase otherParaphrase(entry, 3);
  SpyLearningInterface<SpyFinePOS, SpyParaphrase> learning;

  EXPECT_FALSE(IsTranslationBlocked(&learning, fine, paraphrase)) << "no weight recorded";

  struct Case {
    float weight;
    bool blocked;
  };
  for (Case c : {Case{-0.5f, false}, Case{-1.0f, true}, Case{1.0f, false}, Case{0.0f, false},
                 Case{-0.99999994f, false}}) {
    // Each pass records a new weight for the same pair, so the pair blocked by -1.0 must be open
    // again at 1.0. The last case is the float next to -1.0 on the side of zero, which rules out a
    // comparison with tolerance.
    learning.SetWeight(fine, paraphrase, c.weight);
    EXPECT_EQ(IsTranslationBlocked(&learning, fine, paraphrase), c.blocked) << c.weight;
  }

  EXPECT_FALSE(IsTranslationBlocked(&learning, fine, otherParaphrase)) << "another pair";
  // Without a learning interface nothing is blocked. The template arguments are spelled out
  // because a null pointer gives nothing to deduce them from, and the extra parentheses keep their
  // comma from splitting the macro's argument.
  EXPECT_FALSE((IsTranslationBlocked<SpyFinePOS, SpyParaphrase>(nullptr, fine, paraphrase)));

  // The handles are copies for the call and are released on return.
  EXPECT_EQ(entry->GetUseCount(), 3);
}

}  // namespace
