// The manager's dictionary information, learning reset, inflection helper and editor name, over
// dictionaries opened from the preferences as the engine opens them.
#include "browsing/DictionaryBrowsingManager.h"
#include "browsing/InflectionHelpers.h"

#include "RecordingWatcher.h"
#include "support/DictionarySetFiles.h"
#include "support/FakePreferences.h"
#include "userdict/RecordFixtures.h"

#include "platform/HResult.h"
#include "userdict/COM_UDEntryGroup_EJ.h"
#include "userdict/com/IUDFile.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace platform;

namespace {

// A preference value ending in .sdes is known by this fixed name whatever its path. Dictionary_0
// in the fixture is C:\program\Any.sdes and is still asked for under this name.
constexpr char16_t kSystemName[] = u"builtin://Quenbrook E to S Dictionary.sdes";

// The preferences list a system, a compiled and a user dictionary, backed by files that the
// fixture creates. Tests ask the manager about them by recorded name, and change the preferences
// when they need learning switched on or a name rejected.
class DictionaryInformationTest : public ::testing::Test {
protected:
  DictionaryInformationTest() {
    technicalPath_ = files_.WriteCompiled("Tech.tdes", 7, 2);
    userPath_ = files_.CreateUserDictionary("User.qbues");
    userFile_ = OpenUserDictionaryFile(Utf8ToUtf16(userPath_), 1);
    // This is the single entry that the sizes test later counts in the user dictionary.
    const ComPtr<IUDEntryGroup> entry(
        MakeComObject<COM_UDEntryGroup_EJ>(record_fixtures::Noun(u"house", u"houses", u"casa")).Get());
    EXPECT_EQ(userFile_->AddEntry(entry.Get(), nullptr), S_OK);

    preferences_->values[u"Dictionary_0"] = u"C:\\program\\Any.sdes";
    preferences_->values[u"Dictionary_1"] = Utf8ToUtf16("file:///" + technicalPath_);
    preferences_->values[u"Dictionary_2"] = Utf8ToUtf16(userPath_);
    preferences_->nameQueryAnswer = 1;  // every name asked about is a dictionary name
  }

  // These two give the recorded names, which always carry the prefix. The user dictionary's name
  // therefore differs from the value in the preferences.
  std::u16string TechnicalName() const { return Utf8ToUtf16("file:///" + technicalPath_); }
  std::u16string UserName() const { return Utf8ToUtf16("file:///" + userPath_); }

  // May be called after the managers exist, because they see the new values when they are next
  // asked.
  void UseLearning() {
    preferences_->values[u"UseLearning"] = u"1";
    preferences_->values[u"LearningDirectory"] = Utf8ToUtf16(files_.File("learn"));
  }

  // The result owns a reference, so a call chained onto the temporary is valid until the end of
  // its statement.
  template <class Interface>
  ComPtr<Interface> As(IDispatch* manager, const IID& iid) {
    ComPtr<Interface> result;
    EXPECT_EQ(QueryInterfaceInto(manager, iid, result), S_OK);
    return result;
  }

  ComPtr<IDispatch> Manager() {
    ComPtr<IDispatch> manager;
    EXPECT_EQ(CreateDictionaryBrowsingManager(
                  static_cast<ITranslationPreferences2*>(preferences_.Get()), manager.Receive()),
              S_OK);
    return manager;
  }

  struct Sizes {
    HRESULT result;
    uint32_t entries;
    uint32_t bytes;
    int32_t modifiable;
  };
  Sizes Information(const std::u16string& name) {
    const auto info =
        As<IDictionaryBrowsing_DictionaryInfo>(manager_.Get(), IID_IDictionaryBrowsing_DictionaryInfo);
    const ScopedBstr text(name);
    // The starting values are ones no dictionary here would report. A test can thus tell an output
    // that was left alone from one that was set.
    Sizes sizes{S_OK, 12345, 12345, -1};
    sizes.result = info->get_NumberOfEntries(text.Get(), &sizes.entries);
    // For a refused name only the first property is asked, and the other two fields keep their
    // starting values.
    if (sizes.result == S_OK) {
      EXPECT_EQ(info->get_FileSize(text.Get(), &sizes.bytes), S_OK);
      EXPECT_EQ(info->get_Modifiable(text.Get(), &sizes.modifiable), S_OK);
    }
    return sizes;
  }

  // The query itself must succeed even for an unknown name; the refusal shows only in the answer
  // 0.
  int32_t ResetAvailable(IDispatch* manager, const std::u16string& name) {
    const ScopedBstr text(name);
    int32_t available = -1;
    EXPECT_EQ(As<IDictionaryBrowsing_Learning>(manager, IID_IDictionaryBrowsing_Learning)
                  ->get_ResetAllWeightsAvailable(text.Get(), &available),
              S_OK);
    return available;
  }

  // Hands the result code back unchecked, because some tests expect success and others
  // E_INVALIDARG.
  HRESULT Reset(IDispatch* manager, const std::u16string& name) {
    const ScopedBstr text(name);
    return As<IDictionaryBrowsing_Learning>(manager, IID_IDictionaryBrowsing_Learning)
        ->ResetAllWeights(text.Get());
  }

  std::u16string Inflect(const char16_t* word, const char16_t* inflection) {
    const ScopedBstr text(word);
    const ScopedBstr name(inflection);
    ScopedBstr inflected;
    EXPECT_EQ(As<IDictionaryBrowsing_InflectionHelper>(manager_.Get(),
                                                       IID_IDictionaryBrowsing_InflectionHelper)
                  ->CreateInflection(text.Get(), name.Get(), inflected.Receive()),
              S_OK);
    return BstrToString(inflected.Get());
  }

  DictionarySetFiles files_;
  std::string technicalPath_;
  std::string userPath_;
  ComPtr<IUDFile> userFile_;
  ComPtr<FakePreferences> preferences_{
      ComPtr<FakePreferences>::Adopt(new FakePreferences(FakePreferences::Answers::Both))};
  // Must stay declared after preferences_, which Manager() uses. Members are set up before the
  // constructor body runs, so the manager is created while the preferences are still empty and has
  // to read them later.
  ComPtr<IDispatch> manager_ = Manager();
};

TEST_F(DictionaryInformationTest, SizesAndEditabilityOfEachDictionary) {
  const Sizes system = Information(kSystemName);
  EXPECT_EQ(system.result, S_OK);
  EXPECT_EQ(system.entries, 3u);
  EXPECT_GT(system.bytes, 0u);
  // Only the user dictionary can be edited; the system and the compiled one both answer 0.
  EXPECT_EQ(system.modifiable, 0);

  const Sizes technical = Information(TechnicalName());
  EXPECT_EQ(technical.result, S_OK);
  EXPECT_EQ(technical.entries, 2u);
  EXPECT_EQ(technical.modifiable, 0);

  const Sizes user = Information(UserName());
  EXPECT_EQ(user.result, S_OK);
  EXPECT_EQ(user.entries, 1u);
  EXPECT_EQ(user.modifiable, 1);
}

TEST_F(DictionaryInformationTest, NamesThePreferencesDoNotRecordAreRefused) {
  std::u16string otherCase = UserName();
  // The file name User.qbues is ten characters long, so the replacement starts at its first letter
  // and turns it into USER.qbues.
  otherCase.replace(otherCase.size() - 10, 4, u"USER");
  for (const std::u16string& name :
       {otherCase, Utf8ToUtf16(userPath_), std::u16string(u"file:///nowhere/X.qbues"),
        std::u16string()}) {
    const Sizes sizes = Information(name);
    EXPECT_EQ(sizes.result, E_INVALIDARG);
    EXPECT_EQ(sizes.entries, 12345u);  // untouched
  }
}

TEST_F(DictionaryInformationTest, ResettingLearningReachesEveryListingManager) {
  UseLearning();
  // The watcher sits on a second manager over the same preferences, while the reset goes through
  // the first. A call on the watcher proves that the news travels between managers.
  const ComPtr<IDispatch> other = Manager();
  const ComPtr<RecordingWatcher> watcher = ComPtr<RecordingWatcher>::Adopt(new RecordingWatcher);
  EXPECT_EQ(As<IDictionaryBrowsing_DictionaryWatcher>(other.Get(),
                                                      IID_IDictionaryBrowsing_DictionaryWatcher)
                ->AddDictionaryWatcher(watcher.Get()),
            S_OK);

  EXPECT_EQ(ResetAvailable(manager_.Get(), UserName()), 1);
  EXPECT_EQ(ResetAvailable(manager_.Get(), u"file:///nowhere/X.qbues"), 0);
  EXPECT_EQ(Reset(manager_.Get(), UserName()), S_OK);
  ASSERT_EQ(watcher->Calls().size(), 1u);
  EXPECT_EQ(watcher->Calls()[0].name, UserName());
  // Null for both entries means that no single entry is named, since the reset concerns the whole
  // dictionary.
  EXPECT_EQ(watcher->Calls()[0].oldEntry, nullptr);
  EXPECT_EQ(watcher->Calls()[0].newEntry, nullptr);

  // An unknown name is an error for the reset itself, although the availability query above just
  // answers 0.
  EXPECT_EQ(Reset(manager_.Get(), u"file:///nowhere/X.qbues"), E_INVALIDARG);
}

TEST_F(DictionaryInformationTest, WithoutLearningThereIsNothingToReset) {
  const ComPtr<RecordingWatcher> watcher = ComPtr<RecordingWatcher>::Adopt(new RecordingWatcher);
  EXPECT_EQ(As<IDictionaryBrowsing_DictionaryWatcher>(manager_.Get(),
                                                      IID_IDictionaryBrowsing_DictionaryWatcher)
                ->AddDictionaryWatcher(watcher.Get()),
            S_OK);
  EXPECT_EQ(ResetAvailable(manager_.Get(), UserName()), 0);
  // With learning off the reset succeeds as a no-op, and the watcher must hear nothing.
  EXPECT_EQ(Reset(manager_.Get(), UserName()), S_OK);
  EXPECT_TRUE(watcher->Calls().empty());

  // Learning is switched on here but the name is rejected, so the answer 0 shows that both
  // conditions have to hold.
  preferences_->nameQueryAnswer = 0;
  UseLearning();
  EXPECT_EQ(ResetAvailable(manager_.Get(), UserName()), 0);  // not a dictionary name
}

TEST_F(DictionaryInformationTest, InflectionsWithAndWithoutTheSystemDictionary) {
  EXPECT_EQ(Inflect(u"walk", u"Past"), u"walked");
  EXPECT_EQ(Inflect(u"house", u"Plural"), u"houses");
  // An inflection name that is not known returns the word unchanged instead of failing.
  EXPECT_EQ(Inflect(u"walk", u"Nonsense"), u"walk");
  EXPECT_EQ(Inflect(u"big", u"Adjective Base Form"), u"big");
  // Deleting the system dictionary leaves the helper to form the word without it. This has to come
  // after the checks that run with the dictionary present.
  std::remove(files_.File("Quenbrook E to S Dictionary.sdes").c_str());
  EXPECT_EQ(Inflect(u"walk", u"3rd Person"), u"walks");

  const auto helper = As<IDictionaryBrowsing_InflectionHelper>(
      manager_.Get(), IID_IDictionaryBrowsing_InflectionHelper);
  const ScopedBstr empty(u"");
  const ScopedBstr past(u"Past");
  // The string is allocated and freed only to give the pointer a value other than null. The helper
  // must overwrite it with null and must not read or free what was there.
  BSTR inflected = SysAllocString(u"stale");
  SysFreeString(inflected);
  EXPECT_EQ(helper->CreateInflection(empty.Get(), past.Get(), &inflected), S_OK);
  EXPECT_EQ(inflected, nullptr);
  // A null word is treated like an empty one: success and a null result.
  EXPECT_EQ(helper->CreateInflection(nullptr, past.Get(), &inflected), S_OK);
  EXPECT_EQ(inflected, nullptr);
}

TEST_F(DictionaryInformationTest, PartOfSpeechGuesses) {
  const auto helper = As<IDictionaryBrowsing_InflectionHelper>(
      manager_.Get(), IID_IDictionaryBrowsing_InflectionHelper);
  const struct {
    const char16_t* word;
    const char16_t* pos;
    const char16_t* base;  // null: none
  } cases[] = {
      {u"making", u"Verb", u"make"},
      {u"quickly", u"Adverb", nullptr},
      {u"happiness", u"Noun", nullptr},
      {u"zzz", u"Noun", nullptr},
  };
  for (const auto& c : cases) {
    const ScopedBstr word(c.word);
    ScopedBstr pos;
    ScopedBstr base;
    EXPECT_EQ(helper->POSGuess(word.Get(), pos.Receive(), base.Receive()), S_OK);
    EXPECT_EQ(BstrToString(pos.Get()), c.pos);
    if (c.base == nullptr) {
      // Having no base is reported as a null string, which BstrToString alone might not tell apart
      // from an empty one.
      EXPECT_EQ(base.Get(), nullptr);
    } else {
      EXPECT_EQ(BstrToString(base.Get()), c.base);
    }
  }
  // When several flags are set, one of them decides. Here 0x1 wins over 0x8, 0x2 wins over 0x4,
  // and 0x4 wins over 0x8, so 0x8 gives Verb only when it stands alone.
  EXPECT_EQ(POSNameForGuessFlags(0x1 | 0x8), u"Adjective");
  EXPECT_EQ(POSNameForGuessFlags(0x2 | 0x4), u"Adverb");
  EXPECT_EQ(POSNameForGuessFlags(0x8), u"Verb");
  EXPECT_EQ(POSNameForGuessFlags(0x8 | 0x4), u"Noun");
}

TEST_F(DictionaryInformationTest, FormCodesOfInflectionNames) {
  EXPECT_EQ(InflectionNameToFormCode(u"Adjective Base Form"), 0u);
  EXPECT_EQ(InflectionNameToFormCode(u"Adjective Comparitive"), 23u);
  EXPECT_EQ(InflectionNameToFormCode(u"Prepositional Phrase Base Form"), 22u);
  // This name, Special POS and the lower-case past all give 2, so a form code cannot be turned
  // back into a name.
  EXPECT_EQ(InflectionNameToFormCode(u"Verb Base Form"), 2u);
  EXPECT_EQ(InflectionNameToFormCode(u"Special POS"), 2u);
  EXPECT_EQ(InflectionNameToFormCode(u"past"), 2u);

  ScopedBstr progID;
  EXPECT_EQ(As<IDictionaryBrowsing_EntryDetailsView>(manager_.Get(),
                                                     IID_IDictionaryBrowsing_EntryDetailsView)
                ->get_EditorProgID(progID.Receive()),
            S_OK);
  // Only the presence of an editor name is checked, so the test does not depend on which one it
  // is.
  EXPECT_FALSE(BstrToString(progID.Get()).empty());
}

}  // namespace
