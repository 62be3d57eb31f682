// The compiled-dictionary result entry over an in-memory dictionary with a learning capability:
// genders, translation forms, semantic slots, learning counts and their broadcasts.
#include "browsing/entries/DictionaryBrowsingSingleEntry.h"

#include "RecordingWatcher.h"
#include "support/CapabilityDictionaryRep.h"
#include "support/FakePreferences.h"
#include "support/SpyLearningInterface.h"
#include "support/TestEntryBuilder.h"

#include "browsing/DictionaryBrowsingManager.h"
#include "browsing/StringArrayValue.h"
#include "core/model/CapabilityNames.h"
#include "dictionary/codes/RegionalVariantTree.h"
#include "platform/CodePage.h"
#include "platform/HResult.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

namespace {

// Kept as narrow UTF-8 because the dictionary list record stores its names that way. It is widened
// where the preferences or a watcher need UTF-16.
constexpr char kName[] = "file:///dictionaries/Spy.tdes";
using Spy = SpyLearningInterface<FinePOS_EX, Paraphrase_EX>;

// Each test builds an entry in an in-memory dictionary, turns it into result objects with Results
// and reads them through their COM interfaces. The spy stands behind the dictionary's learning
// capability, so a test can look at or change the stored weights directly.
class DictionaryBrowsingSingleEntryTest : public ::testing::Test {
protected:
  // The call also fills in rep_. That works because rep_ is declared before dictionary_, so its
  // null initialiser has already run and cannot overwrite the pointer. The 5 is the dictionary's
  // number and must agree with the list in Results.
  DictionaryBrowsingSingleEntryTest() : dictionary_(MakeCapabilityDictionary(rep_, 5)) {
    // Ownership goes to the dictionary's rep, and spy_ only points at the object, so it may be
    // used only while the dictionary exists.
    spy_ = rep_->Offer<Spy>(kDictionaryLearningInterfaceName, std::make_unique<Spy>());
  }

  // The result objects of the current paraphrase of the builder.
  std::vector<ComPtr<IDispatch>> Results(const TestEntryBuilder& built) {
    // Names and numbers are parallel lists. The dictionary has number 5, which stands second, so
    // its name must be found by number and not by taking the first one.
    DictionaryListRecord list;
    list.names = {"file:///other", kName};
    list.numbers = {4, 5};
    const LookupPreferences preferences = MakeLookupPreferences(nullptr, list);
    return MakeLookupResultEntries(preferences, built.CurrentFinePOS(), built.CurrentParaphrase(),
                                   dictionary_);
  }

  static std::u16string Text(IDispatch* object, HRESULT (IDictionaryLookupResultEntry::*get)(BSTR*)) {
    ComPtr<IDictionaryLookupResultEntry> entry;
    EXPECT_EQ(QueryInterfaceInto(object, IID_IDictionaryLookupResultEntry, entry), S_OK);
    ScopedBstr value;
    EXPECT_EQ((entry.Get()->*get)(value.Receive()), S_OK);
    return BstrToString(value.Get());
  }

  static std::vector<std::u16string> List(
      IDispatch* object, HRESULT (IDictionaryLookupResultEntry::*get)(BSTR, VARIANT*),
      const char16_t* name) {
    ComPtr<IDictionaryLookupResultEntry> entry;
    EXPECT_EQ(QueryInterfaceInto(object, IID_IDictionaryLookupResultEntry, entry), S_OK);
    VARIANT value{};
    // The temporary string lives until the end of the full expression, so it outlasts the call
    // that reads it.
    EXPECT_EQ((entry.Get()->*get)(ScopedBstr(name).Get(), &value), S_OK);
    std::vector<std::u16string> texts = SafeArrayOfBSTRToWStrings(value);
    VariantClear(&value);
    return texts;
  }

  // The returned pointer holds a reference to the entry. Callers may therefore pass an object out
  // of a temporary result list and go on using the interface after that list is gone.
  static ComPtr<IDictionaryLookupResultEntry_LearningData> Learning(IDispatch* object) {
    ComPtr<IDictionaryLookupResultEntry_LearningData> learning;
    EXPECT_EQ(QueryInterfaceInto(object, IID_IDictionaryLookupResultEntry_LearningData, learning), S_OK);
    return learning;
  }

  CapabilityDictionaryRep* rep_ = nullptr;
  Dictionary_EX dictionary_;
  Spy* spy_ = nullptr;
};

TEST_F(DictionaryBrowsingSingleEntryTest, GendersAndTheirForms) {
  TestEntryBuilder cat(dictionary_, "cat");
  // One rendering with extra forms gives two result objects. The masculine one carries gato, and
  // the feminine one carries form 1 as its singular and form 3 as its plural.
  cat.FinePOS("N").Paraphrase(11).Rendering(kDialectCommon, "gato").Form(1, "gata").Form(3, "gatas");
  const std::vector<ComPtr<IDispatch>> objects = Results(cat);
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(Text(objects[0].Get(), &IDictionaryLookupResultEntry::get_TranslationGender), u"Masculine");
  EXPECT_EQ(Text(objects[1].Get(), &IDictionaryLookupResultEntry::get_TranslationGender), u"Feminine");
  EXPECT_EQ(Text(objects[1].Get(), &IDictionaryLookupResultEntry::get_dictionaryName),
            u"file:///dictionaries/Spy.tdes");
  struct Case {
    size_t object;
    const char16_t* name;
    const char16_t* text;
  };
  // A missing form comes back as one empty string, not as an empty list, as for the masculine
  // plural. Any gives gato for the first object, but the plural gatas for the second, which has
  // both forms.
  for (const Case& c : {Case{0, u"Singular", u"gato"}, Case{0, u"Plural", u""}, Case{0, u"Any", u"gato"},
                        Case{1, u"Plural", u"gatas"}, Case{1, u"Any", u"gatas"},
                        Case{1, u"Singular", u"gata"}}) {
    EXPECT_EQ(List(objects[c.object].Get(), &IDictionaryLookupResultEntry::get_TranslationInflection, c.name),
              std::vector<std::u16string>{c.text})
        << c.object << " " << Utf16ToUtf8(c.name);
  }
  EXPECT_TRUE(List(objects[0].Get(), &IDictionaryLookupResultEntry::get_SourceInflection, u"Past").empty());
  EXPECT_TRUE(List(objects[0].Get(), &IDictionaryLookupResultEntry::get_SemanticSlot, u"4").empty());

  TestEntryBuilder run(dictionary_, "run");
  run.FinePOS("VI01").Paraphrase(12).Rendering(kDialectCommon, "correr").Form(1, "corrida");
  // The extra form of a verb also makes a second object, but its gender is reported as Unknown.
  const std::vector<ComPtr<IDispatch>> verbs = Results(run);
  ASSERT_EQ(verbs.size(), 2u);
  EXPECT_EQ(Text(verbs[1].Get(), &IDictionaryLookupResultEntry::get_TranslationGender), u"Unknown");

  TestEntryBuilder none(dictionary_, "none");
  // A paraphrase without a rendering gives no result objects, so a test that takes element 0 must
  // add a rendering first.
  none.FinePOS("N").Paraphrase(13);
  EXPECT_TRUE(Results(none).empty());
}

TEST_F(DictionaryBrowsingSingleEntryTest, LearningCountsFollowTheStoredWeight) {
  TestEntryBuilder cat(dictionary_, "cat");
  cat.FinePOS("N").PValues(0, 0).Paraphrase(11).Rendering(kDialectCommon, "gato");
  cat.CurrentParaphrase().GetRep()->SetParaphrasePValue(cat.CurrentParaphrase().GetIndex(), 16384);
  const auto learning = Learning(Results(cat)[0].Get());
  const ScopedBstr singular(u"Singular");
  float count = 0;
  ASSERT_EQ(learning->get_DefaultLearningCount(singular.Get(), &count), S_OK);
  EXPECT_FLOAT_EQ(count, 0.5F);  // sqrt(0.5 * 0.5)
  ASSERT_EQ(learning->get_LearningCount(singular.Get(), &count), S_OK);
  // Nothing has been stored yet, so the current count is the same as the default.
  EXPECT_FLOAT_EQ(count, 0.5F);

  // Values on both sides of the default, both ends of the range and zero must survive the way
  // through the stored weight and back.
  for (const float put : {0.8F, -0.3F, 1.0F, -1.0F, 0.0F}) {
    ASSERT_EQ(learning->put_LearningCount(singular.Get(), put), S_OK);
    ASSERT_EQ(learning->get_LearningCount(singular.Get(), &count), S_OK);
    EXPECT_NEAR(count, put, 1e-4) << put;  // the square root magnifies float rounding near 0
  }
  // The accepted range is -1 to 1 with both ends included; these two lie just outside it.
  for (const float bad : {1.5F, -1.01F}) {
    EXPECT_EQ(learning->put_LearningCount(singular.Get(), bad), E_INVALIDARG);
  }
  // Below the default point the weight is scaled by s + 1: (0.04 - 0.25) / 1.25.
  ASSERT_EQ(learning->put_LearningCount(singular.Get(), 0.2F), S_OK);
  float stored = 0;
  ASSERT_TRUE(spy_->GetWeight(cat.CurrentFinePOS(), cat.CurrentParaphrase(), &stored));
  // The count 0.2 squared is 0.04, and the default 0.5 squared is 0.25, which is s. The stored
  // weight is then -0.21 / 1.25 = -0.168.
  EXPECT_NEAR(stored, (0.04 - 0.25) / 1.25, 1e-6);

  // After a reset the count falls back to the default of 0.5.
  EXPECT_EQ(learning->ResetLearningCount(singular.Get()), S_OK);
  ASSERT_EQ(learning->get_LearningCount(singular.Get(), &count), S_OK);
  EXPECT_FLOAT_EQ(count, 0.5F);
}

TEST_F(DictionaryBrowsingSingleEntryTest, PinnedFlagsDecideWithoutAStoredWeight) {
  TestEntryBuilder cat(dictionary_, "cat");
  cat.FinePOS("N").Paraphrase(11).Rendering(kDialectCommon, "gato");
  EntryRep_EX* entry = cat.CurrentFinePOS().GetRep();
  // The learning interface is obtained before any flag is set. The later reads still follow the
  // flags, so the object looks at the entry on each call and keeps no copy.
  const auto learning = Learning(Results(cat)[0].Get());
  const ScopedBstr singular(u"Singular");
  const auto read = [&] {
    float count = 0;
    EXPECT_EQ(learning->get_LearningCount(singular.Get(), &count), S_OK);
    return count;
  };
  // Priority 4 pins the count high and a blocked paraphrase pins it low. From the next step on
  // both are set, and the learning interface decides which of them wins.
  entry->SetPriority(cat.CurrentFinePOS().GetIndex(), 4);
  EXPECT_EQ(read(), 1.0F);
  entry->SetParaphraseBlocked(cat.CurrentParaphrase().GetIndex(), true);
  EXPECT_EQ(read(), -1.0F);  // low wins with a learning interface
  spy_->available = false;
  EXPECT_EQ(read(), 1.0F);  // high wins without one
  // Without a learning interface the call still succeeds but stores nothing. The spy is switched
  // on again below only to confirm that.
  EXPECT_EQ(learning->put_LearningCount(singular.Get(), 0.5F), S_OK);
  spy_->available = true;
  float stored = 0;
  EXPECT_FALSE(spy_->GetWeight(cat.CurrentFinePOS(), cat.CurrentParaphrase(), &stored));

  entry->SetParaphraseBlocked(cat.CurrentParaphrase().GetIndex(), false);
  // The priority is still 4 and would read as 1 by itself, so the -1 shows that a stored weight
  // overrides the pin.
  spy_->SetWeight(cat.CurrentFinePOS(), cat.CurrentParaphrase(), -1.0F);
  EXPECT_EQ(read(), -1.0F);
}

TEST_F(DictionaryBrowsingSingleEntryTest, PutAndResetAreBroadcast) {
  const ComPtr<FakePreferences> preferences =
      ComPtr<FakePreferences>::Adopt(new FakePreferences(FakePreferences::Answers::Both));
  // The manager has to list this dictionary under the same name as the entry, or the broadcast
  // would pass its watcher by.
  preferences->values[u"Dictionary_0"] = Utf8ToUtf16(kName);
  ComPtr<IDispatch> manager;
  ASSERT_EQ(CreateDictionaryBrowsingManager(static_cast<ITranslationPreferences2*>(preferences.Get()),
                                            manager.Receive()),
            S_OK);
  ComPtr<IDictionaryBrowsing_DictionaryWatcher> watching;
  ASSERT_EQ(QueryInterfaceInto(manager.Get(), IID_IDictionaryBrowsing_DictionaryWatcher, watching), S_OK);
  const ComPtr<RecordingWatcher> watcher = ComPtr<RecordingWatcher>::Adopt(new RecordingWatcher);
  ASSERT_EQ(watching->AddDictionaryWatcher(watcher.Get()), S_OK);

  TestEntryBuilder cat(dictionary_, "cat");
  cat.FinePOS("N").Paraphrase(11).Rendering(kDialectCommon, "gato");
  const ComPtr<IDispatch> object = Results(cat)[0];
  const auto learning = Learning(object.Get());
  const ScopedBstr singular(u"Singular");
  // A refused count changes nothing, so no change may be announced either.
  EXPECT_EQ(learning->put_LearningCount(singular.Get(), 2.0F), E_INVALIDARG);
  EXPECT_TRUE(watcher->Calls().empty());
  EXPECT_EQ(learning->put_LearningCount(singular.Get(), 0.5F), S_OK);
  EXPECT_EQ(learning->ResetLearningCount(singular.Get()), S_OK);
  ComPtr<IDictionaryLookupResultEntry> entry;
  ASSERT_EQ(QueryInterfaceInto(object.Get(), IID_IDictionaryLookupResultEntry, entry), S_OK);
  const std::vector<RecordingWatcher::Call> calls = watcher->Calls();
  ASSERT_EQ(calls.size(), 2u);
  for (const RecordingWatcher::Call& call : calls) {
    EXPECT_EQ(call.name, Utf8ToUtf16(kName));
    // The entry is changed in place, so the old and the new entry are the same object. The
    // expected address is taken through the result entry interface because an object can have more
    // than one IDispatch base.
    EXPECT_EQ(call.oldEntry, static_cast<IDispatch*>(entry.Get()));
    EXPECT_EQ(call.newEntry, static_cast<IDispatch*>(entry.Get()));
  }
}

}  // namespace
