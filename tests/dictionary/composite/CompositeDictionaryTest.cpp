// Composite dictionaries: member order without merging, capability merging, refusals, and the
// rewriting composite's origin tracking.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "core/model/CapabilityNames.h"
#include "core/handles/IteratorAtEnd.h"
#include "dictionary/composite/CompositeLookupIteratorRep.h"
#include "dictionary/composite/CompositeDictionaryRep_EX.h"
#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"
#include "dictionary/model/NotSupportedOnDictionary.h"
#include "dictionary/composite/RewritingCompositeDictionaryRep_XX.h"
#include "dictionary/composite/RewritingDictionary_EX_Rep.h"
#include "dictionary/lookups/WordListLookupFactory.h"
#include "dictionary/lookups/WordListLookups.h"
#include "support/CapabilityDictionaryRep.h"
#include "support/TestEntryBuilder.h"

namespace {

using Texts = std::vector<std::string>;

// A member that counts its lookups, to show when the composite reaches it.
class CountingDictionaryRep : public DictionaryRep_EX_Temporary {
 public:
  // Each call is counted before the base class searches, so a lookup that finds nothing counts
  // too. The laziness test depends on this, because two of its three members are empty.
  ForwardIterator<Entry_EX> Lookup(const char* text, uint32_t length,
                                   MaybeAnyLongerCallback* callback) override {
    ++lookups;
    return DictionaryRep_EX_Temporary::Lookup(text, length, callback);
  }
  int lookups = 0;
};

// An entry whose only paraphrase's translation tells which member holds it.
Entry_EX AddWord(const Dictionary_EX& dictionary, const std::string& headword,
                 const std::string& translation) {
  // The builder adds the entry to the dictionary it is given. Calling this twice with one headword
  // leaves two separate entries, which a lookup yields in the order they were added.
  TestEntryBuilder builder(dictionary, headword);
  builder.FinePOS("N").Paraphrase().Rendering(0, translation);
  return builder.Entry();
}

// The translations of the entries a lookup yields, in order.
Texts TranslationsOf(ForwardIterator<Entry_EX> found) {
  // The iterator is taken by value, so draining it here leaves the caller's iterator where it was.
  // Tests rely on that when they use the same result again afterwards.
  Texts translations;
  for (; !found.AtEnd(); found.Advance()) {
    const Entry_EX entry = found.Current();
    // Current is read without testing AtEnd first, so every entry passed in needs at least one
    // form, and that form at least one paraphrase. AddWord builds entries that way.
    const FinePOS_EX form = entry.GetRep()->GetFinePOSes().Current();
    translations.push_back(
        form.GetRep()->GetParaphrases(form.GetIndex()).Current().GetTranslationInflection(0));
  }
  return translations;
}

// Three empty counting dictionaries, to be filled by the test and then combined. reps_[i] and
// members_[i] are the same dictionary: the first gives access to its counter, the second is the
// handle that composites are made from.
class CompositeLookup : public ::testing::Test {
 protected:
  CompositeLookup() {
    // The loop variable is a reference to the pointer, so the assignment fills reps_ itself. With
    // a plain copy the array would stay null and reading a counter would crash.
    for (auto*& rep : reps_) {
      rep = new CountingDictionaryRep;
      members_.emplace_back(rep);
    }
  }

  CountingDictionaryRep* reps_[3] = {};
  std::vector<Dictionary_EX> members_;
};

// The middle member stays empty, so the composite also has to step over a member without a match
// to get from A2 to C1.
TEST_F(CompositeLookup, MembersInOrderWithoutMerging) {
  const Entry_EX a = AddWord(members_[0], "cat", "A1");
  AddWord(members_[0], "cat", "A2");
  AddWord(members_[2], "cat", "C1");
  const Dictionary_EX composite = MakeCompositeDictionary(members_);
  EXPECT_EQ(TranslationsOf(composite.Lookup("cat")), (Texts{"A1", "A2", "C1"}));
  // A member that returns an entry another member returns too: it comes out twice.
  const Dictionary_EX twice = MakeCompositeDictionary({members_[0], members_[0]});
  EXPECT_EQ(TranslationsOf(twice.Lookup("cat")), (Texts{"A1", "A2", "A1", "A2"}));
  // Compares with the entry stored first, showing that the composite hands out the member's entry
  // and not merely one with the same translation.
  EXPECT_TRUE(twice.Lookup("cat").Current().GetRep()->Equals(a.GetRep()));
  EXPECT_EQ(TranslationsOf(composite.Lookup("dog")), Texts{});
}

TEST_F(CompositeLookup, AMemberIsLookedUpOnlyWhenTheIterationReachesIt) {
  AddWord(members_[1], "cat", "B1");
  AddWord(members_[1], "cat", "B2");
  const Dictionary_EX composite = MakeCompositeDictionary(members_);
  ForwardIterator<Entry_EX> found = composite.Lookup("cat");
  ASSERT_FALSE(found.AtEnd());
  // A copy of found is drained here, yet the counters below stand at 1. The copy goes on from what
  // found had already looked up and asks just the member not yet reached.
  EXPECT_EQ(TranslationsOf(found), (Texts{"B1", "B2"}));
  EXPECT_EQ(reps_[0]->lookups, 1);
  EXPECT_EQ(reps_[1]->lookups, 1);
  EXPECT_EQ(reps_[2]->lookups, 1);

  // A second lookup brings the counters of the first two members to 2, while the third stays at 1
  // until the iteration has used up B1 and B2.
  ForwardIterator<Entry_EX> early = composite.Lookup("cat");
  EXPECT_EQ(reps_[2]->lookups, 1);  // B's first entry is there; C not yet asked
  early.Advance();
  EXPECT_EQ(reps_[2]->lookups, 1);
  // This step leaves B2, the middle member's last entry, so the search moves on to the third
  // member. The counter is read before AtEnd is called, which shows that Advance itself does the
  // asking.
  early.Advance();
  EXPECT_EQ(reps_[2]->lookups, 2);
  EXPECT_TRUE(early.AtEnd());
}

TEST_F(CompositeLookup, ACopiedResultAdvancesOnItsOwn) {
  AddWord(members_[0], "cat", "A1");
  AddWord(members_[2], "cat", "C1");
  const Dictionary_EX composite = MakeCompositeDictionary(members_);
  ForwardIterator<Entry_EX> found = composite.Lookup("cat");
  ForwardIterator<Entry_EX> copy = found;
  copy.Advance();
  EXPECT_EQ(TranslationsOf(copy), Texts{"C1"});
  EXPECT_EQ(TranslationsOf(found), (Texts{"A1", "C1"}));
  // Comparing an iterator even with itself gives false, so a loop has to stop on AtEnd and not on
  // equality.
  EXPECT_FALSE(found == found);
}

TEST(CompositeDictionary, WithoutMembers) {
  const Dictionary_EX composite = MakeCompositeDictionary({});
  EXPECT_TRUE(composite.Lookup("cat").AtEnd());
  // With no member to contribute, the merged mask stays empty.
  EXPECT_TRUE(composite.GetRep()->GetCategoryMask().IsClear());
  for (const char* name : {kGrammaticalFormWordsInterfaceName, kLowerCaseWordsInterfaceName,
                           kCannotBeginSentInterfaceName, kCannotEndSentInterfaceName,
                           kCannotBeginAndEndSentInterfaceName, kCanUseUpPeriodInterfaceName,
                           kSingleWordsWithPeriodsInterfaceName, kAlmightyIdiomInterfaceName}) {
    EXPECT_EQ(composite.GetRep()->GetInterface(name), nullptr) << name;
  }
}

TEST_F(CompositeLookup, ReadingAFinishedLookupFails) {
  AddWord(members_[1], "cat", "B1");
  const Dictionary_EX composite = MakeCompositeDictionary(members_);
  ForwardIterator<Entry_EX> found = composite.Lookup("cat");
  ASSERT_FALSE(found.AtEnd());
  found.Advance();
  ASSERT_TRUE(found.AtEnd());
  EXPECT_THROW(found.Current(), IteratorAtEnd);
  EXPECT_THROW(MakeCompositeDictionary({}).Lookup("cat").Current(), IteratorAtEnd);
  // The sequence of member results, read past its last member.
  ForwardIterator<ForwardIterator<Entry_EX>> perMember(
      new CompositeLookupIteratorRep<Dictionary_EX>({}, "cat", nullptr));
  // The outer sequence is built over an empty member list, so it is at its end from the start and
  // has to throw just as the flattened one does.
  EXPECT_THROW(perMember.Current(), IteratorAtEnd);
}

TEST(CompositeDictionary, CategoryMasksAreMergedAndEverythingElseRefused) {
  Dictionary_EX first = MakeTemporaryDictionary();
  Dictionary_EX second = MakeTemporaryDictionary();
  CategoryMask a, b;
  a.SetFeature(1);
  b.SetFeature(80);
  b.SetBit(95);
  first.GetRep()->SetCategoryMask(a);
  second.GetRep()->SetCategoryMask(b);
  const Entry_EX cat = AddWord(first, "cat", "gato");
  const Dictionary_EX composite = MakeCompositeDictionary({first, second});
  DictionaryRep_<Entry_EX>& rep = *composite.GetRep();
  // The expected mask is the union of both, built in a copy so that a can still be passed to
  // SetCategoryMask below.
  CategoryMask both = a;
  both |= b;
  EXPECT_EQ(rep.GetCategoryMask(), both);
  EXPECT_FALSE(rep.IsEditable());
  // The first member does hold "cat", so an empty result means that prefix lookup is not passed on
  // to the members. Unlike the operations below, it yields nothing instead of throwing.
  EXPECT_TRUE(composite.LookupByPrefix("c").AtEnd());
  // Runs one operation and expects the refusal to name the composite itself, not one of its
  // members. An exception of another type is not caught here and fails the whole test.
  auto expectRefused = [&](auto operation, const char* name) {
    try {
      operation();
      ADD_FAILURE() << name << " was not refused";
    } catch (const NotSupportedOnDictionary<Dictionary_EX>& refusal) {
      EXPECT_EQ(refusal.GetDictionary().GetSharedRep(), composite.GetSharedRep()) << name;
    }
  };
  expectRefused([&] { rep.GetDictionaryNumber(); }, "GetDictionaryNumber");
  expectRefused([&] { rep.SetDictionaryNumber(1); }, "SetDictionaryNumber");
  expectRefused([&] { rep.SetCategoryMask(a); }, "SetCategoryMask");
  expectRefused([&] { rep.BeginEntries(); }, "BeginEntries");
  expectRefused([&] { rep.EndEntries(); }, "EndEntries");
  // The entry is stored in the first member, and the composite still refuses to search for it.
  expectRefused([&] { rep.FindEntry(cat); }, "FindEntry");
  expectRefused([&] { rep.AddEntry("dog"); }, "AddEntry");
  expectRefused([&] { rep.RemoveEntry(cat); }, "RemoveEntry");
  // User values fail with std::bad_cast, not with the refusal type, so expectRefused could not
  // check them.
  EXPECT_THROW(composite.SetUserValue(1), std::bad_cast);
  EXPECT_THROW(composite.GetUserValue(), std::bad_cast);
  // The refused RemoveEntry and AddEntry must not have reached the member: its entry is still
  // there.
  EXPECT_EQ(HeadwordsOf(first.Lookup("cat")), Texts{"cat"});
}

TEST(CompositeCapabilities, OneMembersObjectOrTheCompositesOwn) {
  CapabilityDictionaryRep* firstRep = nullptr;
  CapabilityDictionaryRep* secondRep = nullptr;
  const Dictionary_EX first = MakeCapabilityDictionary(firstRep, 1);
  const Dictionary_EX second = MakeCapabilityDictionary(secondRep, 100);
  // Offer returns the object that the member will answer with under that name, so later checks can
  // compare pointers.
  PlainCapability* onlyLowerCase = firstRep->Offer(kLowerCaseWordsInterfaceName);
  PlainCapability* firstIdioms = firstRep->Offer(kAlmightyIdiomInterfaceName);
  secondRep->Offer(kAlmightyIdiomInterfaceName);
  firstRep->Offer(kCannotEndSentInterfaceName);
  secondRep->Offer(kCannotEndSentInterfaceName);
  // Offered so that the null result at the end of the test shows the composite withholding it, not
  // a member lacking it.
  firstRep->Offer(kMiscelaneousDictionaryInfoInterfaceName);

  const Dictionary_EX composite = MakeCompositeDictionary({first, second});
  DictionaryRep_<Entry_EX>& rep = *composite.GetRep();
  // One member answers: its object, asked for again every time.
  EXPECT_EQ(rep.GetInterface(kLowerCaseWordsInterfaceName), onlyLowerCase);
  EXPECT_EQ(rep.GetInterface(kLowerCaseWordsInterfaceName), onlyLowerCase);
  // Two requests to the composite made two to the second member, so a single member's answer is
  // not remembered and the members are asked again.
  EXPECT_EQ(secondRep->requests[kLowerCaseWordsInterfaceName], 2);
  // Two members answer: the composite's own object, made once.
  DictionaryInterface_* own = rep.GetInterface(kCannotEndSentInterfaceName);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(typeid(*own), typeid(CannotEndSentInterface_Lookup));
  EXPECT_EQ(rep.GetInterface(kCannotEndSentInterfaceName), own);
  // The composite was asked twice but the member once: after the first request the composite
  // answers with the object it kept.
  EXPECT_EQ(secondRep->requests[kCannotEndSentInterfaceName], 1);
  // No member answers.
  EXPECT_EQ(rep.GetInterface(kSingleWordsWithPeriodsInterfaceName), nullptr);
  // The idiom object is the first member's, though the second has one too.
  EXPECT_EQ(rep.GetInterface(kAlmightyIdiomInterfaceName), firstIdioms);
  // Learning and the dictionary information are never passed on.
  ASSERT_NE(first.GetRep()->GetInterface(kDictionaryLearningInterfaceName), nullptr);
  EXPECT_EQ(rep.GetInterface(kDictionaryLearningInterfaceName), nullptr);
  EXPECT_EQ(rep.GetInterface(kMiscelaneousDictionaryInfoInterfaceName), nullptr);
}

TEST(CompositeCapabilities, OverRewritingMembers) {
  CapabilityDictionaryRep* firstRep = nullptr;
  const Dictionary_EX first = MakeCapabilityDictionary(firstRep, 1);
  PlainCapability* idioms = firstRep->Offer(kAlmightyIdiomInterfaceName);
  const Dictionary_EX second = MakeTemporaryDictionary();
  const Dictionary_EX one = MakeCompositeDictionary({MakeRewritingDictionary(first)});
  // With one rewriting member, the member's own lookup object.
  DictionaryInterface_* memberObject = one.GetRep()->GetInterface(kLowerCaseWordsInterfaceName);
  EXPECT_EQ(memberObject,
            one.GetRep()->GetInterface(kLowerCaseWordsInterfaceName));  // kept by the member
  EXPECT_EQ(typeid(*memberObject), typeid(LowerCaseWordsInterface_Lookup));
  // The idiom object comes through both the rewriting wrapper and the composite as the same
  // pointer.
  EXPECT_EQ(one.GetRep()->GetInterface(kAlmightyIdiomInterfaceName), idioms);

  const Dictionary_EX two = MakeRewritingCompositeDictionary({first, second});
  DictionaryInterface_* own = two.GetRep()->GetInterface(kLowerCaseWordsInterfaceName);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(two.GetRep()->GetInterface(kLowerCaseWordsInterfaceName), own);
  const auto& members = AsRewritingComposite(two).GetMembers();
  // The composite's object must differ from the first member's, which would judge words by that
  // member alone.
  EXPECT_NE(own, members[0].GetRep()->GetInterface(kLowerCaseWordsInterfaceName));
  EXPECT_EQ(two.GetRep()->GetInterface(kAlmightyIdiomInterfaceName), idioms);
  EXPECT_EQ(two.GetRep()->GetInterface(kDictionaryLearningInterfaceName), nullptr);

  // The composite's object judges a word by every member: "Cat" is lower case in the second.
  TestEntryBuilder(first, "Cat").FinePOS("N").Paraphrase();
  // The first dictionary holds just "Cat", so "cat" is not listed as lower case. The entry was
  // added after the lookup object had been made, so the answer reflects the dictionary's present
  // contents.
  EXPECT_FALSE(one.GetLowerCaseWordsInterface()->IsListed("cat"));
  TestEntryBuilder(second, "cat").FinePOS("N").Paraphrase();
  EXPECT_TRUE(two.GetLowerCaseWordsInterface()->IsListed("Cat"));
}

TEST(RewritingComposite, WrapsEachDictionaryAndTracksOrigins) {
  Dictionary_EX system = MakeTemporaryDictionary();
  system.GetRep()->SetDictionaryNumber(1);
  Dictionary_EX user = MakeTemporaryDictionary();
  user.GetRep()->SetDictionaryNumber(10000);
  TestEntryBuilder toy(system, "toy");
  // The codes give this noun its plural reading. The user's "toy" below is built without any,
  // which is why "toys" finds one entry and not two.
  toy.FinePOS("N")
      .Codes("SSSC1101110M0__", "000000000000000", "________________________")
      .Paraphrase()
      .Rendering(0, "juguete", "NMS0");
  const Entry_EX userToy = AddWord(user, "toy", "juguete (usuario)");

  const Dictionary_EX composite = MakeRewritingCompositeDictionary({system, user});
  RewritingCompositeDictionaryRep_XX& rep = AsRewritingComposite(composite);
  ASSERT_EQ(rep.GetMembers().size(), 2u);
  // A wrapped member reports the number of the dictionary inside it, so the order and identity of
  // the members can be checked by number.
  EXPECT_EQ(rep.GetMembers()[0].GetRep()->GetDictionaryNumber(), 1);
  EXPECT_EQ(rep.GetMembers()[1].GetRep()->GetDictionaryNumber(), 10000);
  EXPECT_FALSE(rep.GetOriginTracking());

  // Tracking goes on before the lookups, because with it off the members have no origin map, as
  // the end of the test checks.
  rep.SetOriginTracking(true);
  const std::vector<Entry_EX> found = CollectAll(composite.Lookup("toys"));
  ASSERT_EQ(found.size(), 1u);  // the user entry has no plural reading
  // The entry found is the rebuilt plural "toys", and its original is the stored "toy" in the
  // system dictionary.
  const Entry_EX original = rep.FindOriginalEntry(found[0]);
  EXPECT_TRUE(original.GetRep()->Equals(toy.Entry().GetRep()));
  // An entry found as stored is its own original.
  const Entry_EX asStored = CollectAll(composite.Lookup("toy"))[1];
  EXPECT_TRUE(rep.FindOriginalEntry(asStored).GetRep()->Equals(userToy.GetRep()));

  rep.SetOriginTracking(false);
  EXPECT_FALSE(rep.GetOriginTracking());
  // Switching tracking off at the composite has to reach every member, leaving none with an origin
  // map.
  for (const Dictionary_EX& member : rep.GetMembers()) {
    EXPECT_EQ(AsRewriting(member).GetOriginMap(), nullptr);
  }
  // Only a rewriting composite tracks origins.
  EXPECT_THROW(AsRewritingComposite(MakeCompositeDictionary({system})), std::bad_cast);
  EXPECT_THROW(AsRewritingComposite(system), std::bad_cast);
}

}  // namespace
