// Candidates, the copy-on-write rule-set and acceptor handles and the single-candidate iterator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/handles/EmptyForwardIteratorRep_.h"
#include "dictionary/rulesets/EntryAcceptor.h"
#include "dictionary/rulesets/RuleApplicationResult.h"
#include "dictionary/rulesets/RuleSet.h"
#include "dictionary/rulesets/TrivialEntryAcceptor.h"
#include "support/CandidateTexts.h"

namespace {

using Result = RuleApplicationResult<Entry_EX>;
using Candidates = ForwardIterator<Result>;

// Counts Apply calls in a field of its own (lost with every clone) and in a shared counter that
// Clone copies (kept), so a test sees which representation a call reached.
class CountingRuleSetRep : public RuleSet<Entry_EX>::RuleSetRep_ {
 public:
  explicit CountingRuleSetRep(int* clones) : clones_(clones) {}

  Candidates Apply(const Result& input, MaybeAnyLongerCallback*) override {
    ++ownCalls;
    return MakeSingleResultIterator(Result(std::string(input.text) + "!", input.acceptor));
  }
  RuleSet<Entry_EX>::RuleSetRep_* Clone() override {
    ++*clones_;
    return new CountingRuleSetRep(clones_);
  }

  int ownCalls = 0;

 private:
  int* clones_;
};

class RecordingAcceptorRep : public EntryAcceptor<Entry_EX>::EntryAcceptorRep_ {
 public:
  explicit RecordingAcceptorRep(std::vector<std::string>* log) : log_(log) {}

  bool Accept(Entry_EX&, const Dictionary_EX&) override { return true; }
  EntryAcceptorRep_* Clone() override {
    log_->push_back("clone");
    return new RecordingAcceptorRep(log_);
  }
  void NotifyAccepted() override {
    log_->push_back(notified ? "notified again" : "notified");
    notified = true;
  }

  bool notified = false;

 private:
  std::vector<std::string>* log_;
};

TEST(RuleApplicationResult, InitialResultHoldsTheWholeWordWithATrivialAcceptor) {
  const std::string longest(255, 'x');
  Result result = MakeInitialResult(longest);
  EXPECT_EQ(std::string(result.text), longest);
  EXPECT_NE(dynamic_cast<TrivialEntryAcceptor<Entry_EX>::TrivialEntryAcceptorRep*>(
                result.acceptor.GetRep()),
            nullptr);
}

TEST(RuleApplicationResult, CopiesShareTheAcceptor) {
  Result original = MakeInitialResult("toys");
  {
    Result copy(original);
    EXPECT_STREQ(copy.text, "toys");
    EXPECT_EQ(copy.acceptor.GetRep(), original.acceptor.GetRep());
    EXPECT_EQ(original.acceptor.GetUseCount(), 2u);
    Result assigned = MakeInitialResult("other");
    assigned = original;
    EXPECT_STREQ(assigned.text, "toys");
    EXPECT_EQ(original.acceptor.GetUseCount(), 3u);
  }
  EXPECT_EQ(original.acceptor.GetUseCount(), 1u);
}

TEST(SingleResultIterator, YieldsItsCandidateOnce) {
  Candidates it = MakeSingleResultIterator(MakeInitialResult("news"));
  EXPECT_EQ(CandidateTexts(it), std::vector<std::string>{"news"});

  ASSERT_FALSE(it.AtEnd());
  it.Advance();
  it.Advance();  // a second Advance leaves it at the end
  EXPECT_TRUE(it.AtEnd());
  Candidates clone(Candidates::CloneRep(it.GetRep()));
  EXPECT_TRUE(clone.AtEnd());
}

TEST(SingleResultIterator, EqualsComparesOnlyTheDoneFlags) {
  Candidates a = MakeSingleResultIterator(MakeInitialResult("a"));
  Candidates b = MakeSingleResultIterator(MakeInitialResult("b"));
  EXPECT_TRUE(a == b);
  a.Advance();
  EXPECT_FALSE(a == b);
  b.Advance();
  EXPECT_TRUE(a == b);
  Candidates empty(new EmptyForwardIteratorRep_<Result>);
  EXPECT_FALSE(a == empty);
}

TEST(RuleSetHandle, ApplyOnASharedHandleWorksOnAClone) {
  int clones = 0;
  auto* prototype = new CountingRuleSetRep(&clones);
  RuleSet<Entry_EX> stored(prototype);
  RuleSet<Entry_EX> lookupCopy(stored);

  EXPECT_EQ(CandidateTexts(lookupCopy.Apply(MakeInitialResult("word"), nullptr)),
            std::vector<std::string>{"word!"});
  lookupCopy.Apply(MakeInitialResult("word"), nullptr);
  // The prototype is never called; the lookup's copy cloned it once and kept its clone.
  EXPECT_EQ(clones, 1);
  EXPECT_EQ(prototype->ownCalls, 0);
  EXPECT_EQ(static_cast<CountingRuleSetRep*>(lookupCopy.GetRep())->ownCalls, 2);
  EXPECT_EQ(stored.GetUseCount(), 1u);
}

TEST(EntryAcceptorHandle, CallsThroughACopiedCandidateReachAFreshCloneEachTime) {
  std::vector<std::string> log;
  Candidates level = MakeSingleResultIterator(
      Result("word", EntryAcceptor<Entry_EX>(new RecordingAcceptorRep(&log))));

  // As a lookup does it: copy the candidate out, call, drop the copy.
  level.Current().acceptor.NotifyAccepted();
  level.Current().acceptor.NotifyAccepted();
  // Whatever the first call recorded in its fields is gone at the second.
  EXPECT_EQ(log, (std::vector<std::string>{"clone", "notified", "clone", "notified"}));
}

TEST(TrivialEntryAcceptor, CloneIsAnotherTrivialAcceptor) {
  TrivialEntryAcceptor<Entry_EX> acceptor;
  std::unique_ptr<EntryAcceptor<Entry_EX>::EntryAcceptorRep_> clone(acceptor.GetRep()->Clone());
  EXPECT_NE(clone.get(), acceptor.GetRep());
  EXPECT_NE(dynamic_cast<TrivialEntryAcceptor<Entry_EX>::TrivialEntryAcceptorRep*>(clone.get()),
            nullptr);
  clone->NotifyAccepted();  // does nothing
}

}  // namespace
