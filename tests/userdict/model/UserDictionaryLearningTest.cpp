// Learning weights of a user dictionary, kept in the entries' learning words, and the in-order
// capability.
#include "userdict/model/UDStatisticsInterface.h"

#include <cmath>

#include "core/model/CapabilityNames.h"
#include "userdict/model/UserDictionaryCapabilities.h"
#include "userdict/model/UserDictionaryFixture.h"

namespace {

using namespace platform;
using namespace record_fixtures;

// Covers learning weights, which are stored in the entries themselves, and the in-order
// capability. The fixture switches statistics on when it is built, which makes the learning
// interface available; Fine and Para then turn a found entry into the pair by which weights are
// read, set and removed. A set weight reaches both the view's group and the file, so it can be
// read through the same view or a new lookup. Switching statistics off saves the file, and a newly
// made dictionary needs them switched on again.
class UserDictionaryLearningTest : public UserDictionaryTest {
protected:
  UserDictionaryLearningTest() { DictionaryRep_EX_50UserDict::EnableStatistics(dictionary_, true); }

  DictionaryLearningInterface_<FinePOS_EX, Paraphrase_EX>& Learning() {
    return *dictionary_.GetLearningInterface(/*requireAvailable=*/true);
  }
  static FinePOS_EX Fine(const Entry_EX& entry) { return entry.GetRep()->GetFinePOSes().Current(); }
  static Paraphrase_EX Para(const Entry_EX& entry) {
    return entry.GetRep()->GetParaphrases(0).Current();
  }
  // The weight of the view's own form, or NaN when none is stored.
  float Weight(const Entry_EX& entry) {
    // NaN equals no number, so if nothing is written here a check against 0.0f fails instead of
    // passing by chance.
    float weight = NAN;
    Learning().GetWeight(Fine(entry), Para(entry), &weight);
    return weight;
  }
  // Takes the first find without testing for the end, so the word must be in the dictionary.
  Entry_EX Found(const char* word) { return dictionary_.Lookup(word).Current(); }
};

// With flags 0 the word is a plain count: it stops adding weight at 100 or before, since 250 gives
// no more, and 0xFFFFFFFB, which is -5 when signed, gives 0. With flags 1 or 8 it is a signed
// fixed-point number over 2048: 1024 gives 0.5, 0xFC00 read as 16 bits is -1024 and gives -0.5,
// and 4096 would be 2.0 but is held at 1.0.
TEST_F(UserDictionaryLearningTest, WeightsOfLearningWordsAsTable) {
  const struct {
    uint32_t flags;
    uint32_t count;
    float weight;
  } cases[] = {
      {0, 3, 0.0074813f},   {0, 100, 0.221443f}, {0, 250, 0.221443f},  {0, 0, 0.0f},
      {0, 0xFFFFFFFBu, 0.0f}, {1, 1024, 0.5f},     {1, 0xFC00, -0.5f},   {8, 4096, 1.0f},
  };
  for (const auto& c : cases) {
    UDEntryInOSS_EX record = Noun(u"apple", u"apples", u"manzana");
    record.LearningFlags[0] = c.flags;
    record.LearningCount[0] = c.count;
    const ComPtr<IUDEntryGroup> group = udfile_fixtures::Group(record);
    const Entry_EX view(new EntryRep_EX_50UserDict(dictionary_, Rep().File(), group.Get(), 0));
    EXPECT_NEAR(Weight(view), c.weight, 1e-6) << c.flags << " " << c.count;
  }
}

TEST_F(UserDictionaryLearningTest, SetWeightStoresFixedPointInTheFile) {
  Add(Noun(u"apple", u"apples", u"manzana"));
  const Entry_EX apple = Found("apple");
  const struct {
    float set;
    int32_t word;
    float read;
  } cases[] = {{0.5f, 1024, 0.5f}, {-0.3f, -615, -0.30029296875f}, {3.0f, 2048, 1.0f}};
  // The weight is limited to 1.0, multiplied by 2048 and stored as a whole number: 0.5 gives 1024,
  // 3.0 gives 2048, and -0.3 gives -614.4, which goes down to -615 and reads back as
  // -0.30029296875.
  for (const auto& c : cases) {
    Learning().SetWeight(Fine(apple), Para(apple), c.set);
    int32_t word = 0, flags = 0;
    ViewOf(apple).Group()->get_LearningCount(0, &word);
    ViewOf(apple).Group()->get_LearningFlags(0, &flags);
    EXPECT_EQ(word, c.word) << c.set;
    // Bits 0, 1 and 3 must be set after a store; other bits are left open.
    EXPECT_EQ(flags & 0xB, 0xB);
    // Exact comparison works because a whole number over 2048 fits a float without rounding.
    EXPECT_EQ(Weight(apple), c.read);
    EXPECT_EQ(Weight(Found("apple")), c.read) << "the file has it too";
  }
  // A plural form keeps its own weight.
  EXPECT_EQ(Weight(Found("apples")), 0.0f);
  // A removed weight reads as 0, the same as for a form that was never weighted.
  Learning().RemoveWeight(Fine(apple), Para(apple));
  EXPECT_EQ(Weight(Found("apple")), 0.0f);

  // A failed store leaves the view's group as it was.
  Learning().SetWeight(Fine(apple), Para(apple), 0.25f);
  // The view still holds its group after this, but the file no longer has an entry for the next
  // store to update.
  ASSERT_EQ(file_->DeleteEntry(ViewOf(apple).Group(), nullptr), S_OK);
  EXPECT_THROW(Learning().SetWeight(Fine(apple), Para(apple), -1.0f), int32_t);
  EXPECT_EQ(Weight(apple), 0.25f);
}

TEST_F(UserDictionaryLearningTest, WeightsPersistAndClearAllClearsThem) {
  Add(Noun(u"apple", u"apples", u"manzana"));
  Add(Verb(5, {u"walk", u"walked", u"walked", u"walks", u"walking"}, u"andar"));
  Learning().SetWeight(Fine(Found("apple")), Para(Found("apple")), 0.5f);
  // walks is form 3 of its entry, so this also checks that a weight on a form other than the base
  // is kept.
  Learning().SetWeight(Fine(Found("walks")), Para(Found("walks")), -0.5f);
  {
    // Switching statistics off commits the file.
    const uint64_t saves = FileObject().SaveCount();
    DictionaryRep_EX_50UserDict::EnableStatistics(dictionary_, false);
    // One save is expected for the switch, however many weights were set before it.
    EXPECT_EQ(FileObject().SaveCount(), saves + 1);
  }
  dictionary_ = NewUserDictionary_EX_50(file_.Get(), true);  // drops the old dictionary
  file_.Reset();
  file_ = udfile_fixtures::Open(Path(), 1);
  dictionary_ = NewUserDictionary_EX_50(file_.Get(), true);
  DictionaryRep_EX_50UserDict::EnableStatistics(dictionary_, true);
  EXPECT_EQ(Weight(Found("apple")), 0.5f);
  EXPECT_EQ(Weight(Found("walks")), -0.5f);

  Learning().ClearAll();
  // Forms that never had a weight are read too. The inner loop is needed because walked stands at
  // two forms and is found twice.
  for (const char* word : {"apple", "apples", "walk", "walked", "walks", "walking"}) {
    for (auto it = dictionary_.Lookup(word); !it.AtEnd(); it.Advance()) {
      EXPECT_EQ(Weight(it.Current()), 0.0f) << word;
    }
  }
  int32_t count = 0;
  file_->get_EntryCount(&count);
  // Clearing weights must leave the entries themselves in place.
  EXPECT_EQ(count, 2);
}

TEST_F(UserDictionaryTest, InOrderCapabilityCountsFindsAndPlaces) {
  for (const char* word : {"cherry", "apple", "banana"}) {
    Add(Noun(platform::Utf8ToUtf16(word), u"", u"fruta"));
  }
  auto& inOrder = dynamic_cast<Dictionary<Entry_EX>::InOrderDictionaryIteratorInterface_&>(
      *dictionary_.GetRep()->GetInterface(kInOrderDictionaryIteratorInterfaceName));
  ASSERT_EQ(inOrder.EntryCount(), 3u);
  EXPECT_TRUE(inOrder.At(0) == inOrder.Begin());
  // The position after the last entry is valid and equals End; one further, 4 for three entries,
  // throws.
  EXPECT_TRUE(inOrder.At(3) == inOrder.End());
  EXPECT_TRUE(inOrder.End().AtEnd());
  EXPECT_THROW(inOrder.At(4), int32_t);
  std::vector<std::string> seen;
  for (auto it = inOrder.Begin(); !it.AtEnd(); it.Advance()) seen.push_back(Describe(it.Current()));
  EXPECT_EQ(seen, (std::vector<std::string>{"apple:0", "banana:0", "cherry:0"}));
  for (uint32_t k = 0; k < 3; ++k) EXPECT_EQ(inOrder.IndexOf(inOrder.At(k)), k);
  // Only iterators made by this capability have an index. The dictionary's own entry walk has the
  // same static type but another implementation inside, hence the bad_cast.
  EXPECT_THROW(inOrder.IndexOf(dictionary_.GetRep()->BeginEntries()), std::bad_cast);

  const BidirectionalIterator<Entry_EX> found = inOrder.Find(dictionary_.Lookup("banana").Current());
  EXPECT_EQ(inOrder.IndexOf(found), 1u);
  // Has the headword of a stored entry but another translation and was never added, so Find must
  // match on more than the headword.
  const ComPtr<IUDEntryGroup> stranger = udfile_fixtures::Group(Noun(u"banana", u"", u"plátano"));
  const Entry_EX elsewhere(new EntryRep_EX_50UserDict(dictionary_, Rep().File(), stranger.Get(), 0));
  EXPECT_TRUE(inOrder.Find(elsewhere) == inOrder.End());
}

// Only the directory and the kept view outlive the inner block, so the view itself has to keep the
// dictionary and the file object alive.
TEST(UserDictionaryLifetime, AViewOutlivesItsDictionaryAndFileObject) {
  TempDirectory dir;
  std::optional<Entry_EX> kept;
  {
    const ComPtr<IUDFile> file = udfile_fixtures::Open(dir.File("user.qbues"), 0);
    udfile_fixtures::Add(file.Get(), Noun(u"house", u"houses", u"casa"));
    const Dictionary_EX dictionary = NewUserDictionary_EX_50(file.Get(), true);
    dictionary.GetRep()->SetDictionaryNumber(10001);
    kept.emplace(dictionary.Lookup("houses").Current());
  }
  EXPECT_EQ(kept->GetHeadword(), "houses");
  // The number set inside the block shows that this is the same dictionary and not a new one,
  // which would answer 10000.
  EXPECT_EQ(kept->GetDictionary().GetRep()->GetDictionaryNumber(), 10001);
  auto& view = dynamic_cast<EntryRep_EX_50UserDict&>(*kept->GetRep());
  EXPECT_EQ(view.GetTranslationCode(0), "NMS0_0_0");
  // A new lookup goes through the kept dictionary to its file, so both must still work, not just
  // the data held in the view.
  EXPECT_EQ(kept->GetDictionary().Lookup("house").Current().GetHeadword(), "house");
}

}  // namespace
