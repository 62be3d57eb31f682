// The user dictionary's lookups, walks and capabilities: what each yields, the no-longer-forms
// memory with the file calls it saves, and entries the lookups must skip.
#include "userdict/model/DictionaryRep_EX_50UserDict.h"

#include "core/model/CapabilityNames.h"
#include "dictionary/model/NotSupportedOnDictionary.h"
#include "userdict/UDFileHeader.h"
#include "userdict/model/UserDictionaryCapabilities.h"
#include "userdict/model/UserDictionaryFixture.h"

namespace {

using namespace platform;
using namespace record_fixtures;
using Texts = std::vector<std::string>;

// Covers what the user dictionary's lookups and walks yield and which capabilities it offers. The
// callback counts how often a lookup reports that longer forms may exist; together with the file
// object's own call counter it shows when a lookup is answered from memory and when it goes to the
// file. Other tests cover copied iterators, walks in both directions, a dictionary over an object
// that is no file, and a file with entries that lookups must pass over.
class CountingCallback : public MaybeAnyLongerCallback {
public:
  void MaybeAnyLonger() override { ++calls; }
  int calls = 0;
};

UDEntryInOSS_EX Walk() {
  // walked stands at both form 1 and form 2, so one lookup of it yields two finds from this single
  // entry.
  return Verb(5, {u"walk", u"walked", u"walked", u"walks", u"walking"}, u"andar");
}

TEST_F(UserDictionaryTest, LookupsFindEachMatchingForm) {
  Add(Walk());
  Add(Verb(5, {u"want", u"wanted", u"wanted", u"wants", u"wanting"}, u"querer"));
  Add(Noun(u"wet", u"wets", u"mojado"));
  Add(Verb(3, {u"give up", u"gave up", u"given up", u"gives up", u"giving up"}, u"rendirse"));
  Add(Noun(u"caf\u00E9", u"caf\u00E9s", u"caf\u00E9"));
  for (const char* word : {"Walk", "WALK", "walk"}) {
    EXPECT_EQ(All(dictionary_.Lookup(word)), (Texts{"walk:0"})) << word;
  }
  EXPECT_EQ(All(dictionary_.Lookup("walked")), (Texts{"walked:1", "walked:2"}));
  // A phrasal verb is found by its first word alone; the full text "give up" finds nothing.
  EXPECT_EQ(All(dictionary_.Lookup("give")), (Texts{"give:0"}));
  EXPECT_TRUE(dictionary_.Lookup("give up").AtEnd());
  // Lookups take single-byte text: the entry added with U+00E9 is found by the byte E9, and its
  // headword comes back in the same encoding.
  EXPECT_EQ(All(dictionary_.Lookup("caf\xE9")), (Texts{"caf\xE9:0"}));
  EXPECT_TRUE(dictionary_.Lookup("nothing").AtEnd());

  // Every key of walk yields its forms, then every key of want; the key of wet ends it.
  const Texts byPrefix = All(dictionary_.LookupByPrefix("wa"));
  // Each verb has five forms and so five keys, walked counting twice, and each key yields all five
  // forms. That makes 25 finds for walk and 25 for want, which therefore starts at index 25.
  ASSERT_EQ(byPrefix.size(), 50u);
  EXPECT_EQ(Texts(byPrefix.begin(), byPrefix.begin() + 5),
            (Texts{"walk:0", "walked:1", "walked:2", "walks:3", "walking:4"}));
  EXPECT_EQ(byPrefix[25], "want:0");
}

// Clones share the file iterator: a clone that moves on to the next entry takes the original's
// later steps along, while the original keeps answering the entry it stands on.
TEST_F(UserDictionaryTest, ClonedLookupsShareTheFilePosition) {
  Add(Noun(u"walk", u"walks", u"paseo"));
  Add(Walk());
  ForwardIterator<Entry_EX> first = dictionary_.Lookup("walk");
  ForwardIterator<Entry_EX> clone = first;
  // This step takes the shared file iterator past the noun and onto the verb, the last match. When
  // first steps later nothing is left, so it ends without ever yielding the verb.
  clone.Advance();
  ASSERT_FALSE(clone.AtEnd());
  EXPECT_EQ(ViewOf(clone.Current()).GetTranslationInflection(0, 0), "andar");
  EXPECT_EQ(ViewOf(first.Current()).GetTranslationInflection(0, 0), "paseo");
  first.Advance();
  EXPECT_TRUE(first.AtEnd());
}

TEST_F(UserDictionaryTest, NoLongerFormsSaveFileCalls) {
  Add(Noun(u"zzz", u"", u"zeta"));
  Add(Noun(u"ice cream", u"", u"helado"));
  CountingCallback callback;
  uint64_t calls = FileObject().FileCallCount();
  // Returns the file calls made since the previous use and starts counting afresh, so each check
  // covers only the lookups just before it.
  auto asked = [&] {
    const uint64_t now = FileObject().FileCallCount();
    const uint64_t made = now - calls;
    calls = now;
    return made;
  };
  EXPECT_EQ(All(dictionary_.Lookup("zzz", &callback)), (Texts{"zzz:0"}));
  EXPECT_EQ(asked(), 1u);
  // The lookup of zzz learned that nothing longer starts with it. Both words here begin with zzz,
  // so they are answered as not found without a file call.
  EXPECT_TRUE(dictionary_.Lookup("zzzz", &callback).AtEnd());
  EXPECT_TRUE(dictionary_.Lookup("zzz top", &callback).AtEnd());
  EXPECT_EQ(asked(), 0u);
  // The memory rules out longer words only; zzz itself still costs one call.
  EXPECT_EQ(All(dictionary_.Lookup("zzz", &callback)), (Texts{"zzz:0"}));
  EXPECT_EQ(asked(), 1u);
  EXPECT_EQ(callback.calls, 0);

  // An entry added after the memory was set is found.
  Add(Noun(u"zzz top", u"", u"banda"));
  EXPECT_EQ(All(dictionary_.Lookup("zzz top", &callback)), (Texts{"zzz top:0"}));
  // The add falls within the counted span and the total is still 1, so adding is not counted as a
  // file call, and the one call shows that the old memory was not used.
  EXPECT_EQ(asked(), 1u);

  // Longer forms exist: the callback is told once, even when nothing is found.
  EXPECT_TRUE(dictionary_.Lookup("ice", &callback).AtEnd());
  EXPECT_EQ(callback.calls, 1);
  EXPECT_TRUE(dictionary_.Lookup("ice c", &callback).AtEnd());
  // Neither ice nor "ice c" extends a word known to have nothing longer, so each goes to the file
  // even though neither is an entry.
  EXPECT_EQ(asked(), 2u);
}

TEST_F(UserDictionaryTest, EntryWalksVisitEveryFormInOrder) {
  EXPECT_TRUE(dictionary_.GetRep()->BeginEntries() == dictionary_.GetRep()->EndEntries());
  EXPECT_TRUE(dictionary_.GetRep()->BeginEntries().AtEnd());
  // With no entries the walk has no first position to compare with, so the question is refused
  // with a result code.
  EXPECT_THROW(dictionary_.GetRep()->BeginEntries().AtBegin(), int32_t);

  Add(Noun(u"apple", u"apples", u"manzana"));
  Add(Verb(5, {u"walk", u"walked", u"", u"walks", u"walking"}, u"andar"));
  BidirectionalIterator<Entry_EX> it = dictionary_.GetRep()->BeginEntries();
  EXPECT_TRUE(it.AtBegin());
  Texts seen;
  for (; !it.AtEnd(); it.Advance()) seen.push_back(Describe(it.Current()));
  // Entries come in headword order and forms in form order; the empty form 2 of walk is passed
  // over without renumbering the rest.
  EXPECT_EQ(seen, (Texts{"apple:0", "apples:1", "walk:0", "walked:1", "walks:3", "walking:4"}));
  const BidirectionalIterator<Entry_EX> end = dictionary_.GetRep()->EndEntries();
  EXPECT_TRUE(it == end);
  // A walk that has reached the end cannot be turned back; Retreat works from a position on an
  // entry.
  EXPECT_THROW(it.Retreat(), int32_t);

  BidirectionalIterator<Entry_EX> second = dictionary_.GetRep()->BeginEntries();
  second.Advance();
  second.Advance();
  EXPECT_EQ(Describe(second.Current()), "walk:0");
  // Form 0 of a later entry is not the beginning; only form 0 of the first entry is.
  EXPECT_FALSE(second.AtBegin());
  // Stepping back from the base form of walk crosses into the entry before it and lands on that
  // entry's last form, apples.
  second.Retreat();
  EXPECT_EQ(Describe(second.Current()), "apples:1");
  EXPECT_FALSE(second.AtBegin());
  second.Retreat();
  EXPECT_TRUE(second.AtBegin());
}

TEST_F(UserDictionaryTest, AnswersOfTheDictionaryModel) {
  DictionaryRep_<Entry_EX>& rep = *dictionary_.GetRep();
  EXPECT_EQ(rep.GetDictionaryNumber(), 10000);
  EXPECT_EQ(Rep().GetUserValue(), 0u);
  EXPECT_TRUE(rep.GetCategoryMask().IsClear());
  EXPECT_TRUE(rep.IsEditable());
  EXPECT_FALSE(NewUserDictionary_EX_50(file_.Get(), false).GetRep()->IsEditable());
  EXPECT_THROW(rep.AddEntry("word"), NotSupportedOnDictionary<Dictionary_EX>);
  EXPECT_THROW(rep.SetCategoryMask(CategoryMask{}), NotSupportedOnDictionary<Dictionary_EX>);

  // The learning capability is absent until statistics are switched on. Switching them on twice
  // keeps the same object, so pointers already handed out stay good, and switching them off takes
  // it away again.
  EXPECT_EQ(rep.GetInterface(kDictionaryLearningInterfaceName), nullptr);
  DictionaryRep_EX_50UserDict::EnableStatistics(dictionary_, true);
  DictionaryInterface_* learning = rep.GetInterface(kDictionaryLearningInterfaceName);
  EXPECT_NE(learning, nullptr);
  DictionaryRep_EX_50UserDict::EnableStatistics(dictionary_, true);
  EXPECT_EQ(rep.GetInterface(kDictionaryLearningInterfaceName), learning);
  EXPECT_NE(dictionary_.GetLearningInterface(/*requireAvailable=*/true), nullptr);
  DictionaryRep_EX_50UserDict::EnableStatistics(dictionary_, false);
  EXPECT_EQ(rep.GetInterface(kDictionaryLearningInterfaceName), nullptr);

  for (const char* name :
       {kLowerCaseWordsInterfaceName, kCanUseUpPeriodInterfaceName,
        kSingleWordsWithPeriodsInterfaceName, kInOrderDictionaryIteratorInterfaceName,
        kUDBrowsingAndEditingInterfaceName, kMiscelaneousDictionaryInfoInterfaceName}) {
    DictionaryInterface_* first = rep.GetInterface(name);
    EXPECT_NE(first, nullptr) << name;
    // Asking again must return the same object, since callers get a plain pointer.
    EXPECT_EQ(rep.GetInterface(name), first) << name;
  }
  for (const char* name : {kLockingInterfaceName, "dictionarylearninginterface",
                           kCannotBeginSentInterfaceName, ""}) {
    // A capability that is not offered is answered with null, not an exception, so callers have to
    // test the pointer.
    EXPECT_EQ(rep.GetInterface(name), nullptr) << name;
  }
  auto* browsing =
      dynamic_cast<UDBrowsingAndEditingInterface_*>(rep.GetInterface(kUDBrowsingAndEditingInterfaceName));
  ASSERT_NE(browsing, nullptr);
  EXPECT_EQ(static_cast<IUnknown*>(browsing->GetFile().Get()), static_cast<IUnknown*>(file_.Get()));

  auto* info = dynamic_cast<Dictionary<Entry_EX>::MiscelaneousDictionaryInfoInterface_*>(
      rep.GetInterface(kMiscelaneousDictionaryInfoInterfaceName));
  ASSERT_NE(info, nullptr);
  // Added after the interface was fetched: the count has to be read when asked, not remembered
  // from before.
  Add(Noun(u"apple", u"apples", u"manzana"));
  EXPECT_EQ(info->NumberOfEntries(), 1u);
  EXPECT_TRUE(info->Modifiable());
  EXPECT_GT(info->FileSize(), 192u);
}

// An object that is no file object still gives a dictionary; its lookups are refused.
TEST(UserDictionaryWithoutFile, LookupsThrowNoInterface) {
  // An entry group is a COM object like a file, but it does not offer the file interface.
  const ComPtr<IUDEntryGroup> notAFile = udfile_fixtures::Group(Noun(u"a", u"", u"b"));
  const Dictionary_EX dictionary = NewUserDictionary_EX_50(notAFile.Get(), true);
  try {
    dictionary.Lookup("word");
    FAIL() << "no refusal";
  } catch (int32_t result) {
    // The dictionary is made without complaint; the refusal comes with the first lookup, thrown as
    // a plain result code.
    EXPECT_EQ(result, E_NOINTERFACE);
  }
  EXPECT_THROW(dictionary.LookupByPrefix("wo"), int32_t);
  auto* info = dynamic_cast<Dictionary<Entry_EX>::MiscelaneousDictionaryInfoInterface_*>(
      dictionary.GetRep()->GetInterface(kMiscelaneousDictionaryInfoInterfaceName));
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->NumberOfEntries(), 0u);
  // The information calls answer with zero and false instead of throwing, and false wins over the
  // editable flag passed as true above.
  EXPECT_FALSE(info->Modifiable());
}

// A file written below the file object holds an invalid entry (no translation) and one that
// fits no category (a verb without verb type): lookups skip both, the walk stops at the second.
TEST(UserDictionarySkipping, InvalidAndUncategorisedEntries) {
  TempDirectory dir;
  const std::string path = dir.File("raw.qbues");
  {
    MultiStreamFile raw(UDFile_EX_50::kFileType, path.c_str(), 1);
    // The header has to be in the file before the records, each of which then gets a stream of its
    // own.
    CheckOrWriteUDFileHeader(raw, /*newFile=*/true);
    for (const UDEntryInOSS_EX& record :
         {Noun(u"walker", u"walkers", u""), Verb(0, {u"walkabout"}, u"paseo"),
          Noun(u"walk", u"walks", u"paseo")}) {
      raw.CreateStream();
      record.Write(raw);
    }
    raw.Commit();
  }
  const ComPtr<IUDFile> file = udfile_fixtures::Open(path, 1);
  const Dictionary_EX dictionary = NewUserDictionary_EX_50(file.Get(), true);
  EXPECT_TRUE(dictionary.Lookup("walker").AtEnd());
  EXPECT_TRUE(dictionary.Lookup("walkabout").AtEnd());
  ForwardIterator<Entry_EX> byPrefix = dictionary.LookupByPrefix("walk");
  // walk, walkabout and walker all match the prefix; the first find must be the one entry that is
  // both valid and categorised.
  ASSERT_FALSE(byPrefix.AtEnd());
  EXPECT_EQ(byPrefix.Current().GetHeadword(), "walk");

  BidirectionalIterator<Entry_EX> it = dictionary.GetRep()->BeginEntries();
  EXPECT_EQ(it.Current().GetHeadword(), "walk");
  it.Advance();
  EXPECT_EQ(it.Current().GetHeadword(), "walks");
  it.Advance();  // onto walkabout
  // The step onto walkabout is quiet; the error comes when Current has to make a view of it.
  // Unlike the lookups, the walk does not pass over such an entry.
  EXPECT_THROW(it.Current(), UncategorisedUDEntry);
}

}  // namespace
