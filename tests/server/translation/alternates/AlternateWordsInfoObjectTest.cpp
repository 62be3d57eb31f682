// The alternate-words result object: the list by index, its interfaces and lifetime, and
// switching alternatives off and on through the dictionaries' learning weights.
#include "server/translation/alternates/AlternateWordsInfoObject.h"

#include "AlternateWordsFixture.h"

#include "server/ServerModule.h"
#include "server/translation/jobs/DictSourceRecord.h"

#include <optional>

using namespace platform;

namespace {

// Wraps lists made by Generate in the COM result object and checks what a client reads back by
// index. MakeObject supplies the interface, and IndexOf lets a test pick an alternative by its
// translation instead of a fixed position. The enabled state lives in the learning store of a
// sense's dictionary, not in the object, so a second object or a newly generated list over the
// same dictionaries sees what the first one switched. Tests that need the state to survive
// reopening therefore release their objects first and then replace preferences_.
class AlternateWordsInfoObjectTest : public AlternateWordsFixture {
protected:
  ComPtr<IAlternateWordsInfo2> MakeObject(AlternateWords words,
                                          ComPtr<IDispatch> preferences = {}) {
    // Empty preferences stand for the fixture's current preferences_, read at the time of the
    // call, so a test that replaces preferences_ gets later objects built on the new ones.
    const ComPtr<AlternateWordsInfoObject> object = MakeComObject<AlternateWordsInfoObject>(
        preferences ? preferences : preferences_, std::move(words));
    ComPtr<IAlternateWordsInfo2> info;
    // QueryInterface adds the reference that info carries. The local object pointer gives up its
    // own on return, which leaves the caller as the only owner; the lifetime test counts on that.
    EXPECT_EQ(QueryInterfaceInto(static_cast<IAlternateWordsInfo2*>(object.Get()),
                                 IID_IAlternateWordsInfo2, info),
              S_OK);
    return info;
  }

  static std::vector<std::string> TargetTexts(IAlternateWordsInfo2* info) {
    uint32_t count = 0;
    EXPECT_EQ(info->get_count(&count), S_OK);
    std::vector<std::string> texts;
    for (uint32_t i = 0; i < count; ++i) {
      // Declared inside the loop so that each call receives into an empty string.
      ScopedBstr text;
      EXPECT_EQ(info->GetTrgText(static_cast<int32_t>(i), text.Receive()), S_OK);
      texts.push_back(Utf16ToUtf8(BstrToString(text.Get())));
    }
    return texts;
  }

  static int32_t Enabled(IAlternateWordsInfo2* info, int32_t idx) {
    // -7 is neither of the two answers, so a call that returns S_OK without writing still fails
    // the caller's comparison.
    int32_t enabled = -7;
    EXPECT_EQ(info->GetEnabled(idx, &enabled), S_OK);
    return enabled;
  }

  // The index of the alternative with this translation.
  static int32_t IndexOf(IAlternateWordsInfo2* info, const std::string& translation) {
    const std::vector<std::string> texts = TargetTexts(info);
    for (std::size_t i = 0; i < texts.size(); ++i) {
      if (texts[i] == translation) return static_cast<int32_t>(i);
    }
    // Records the failure but lets the test run on with index 0, so further mismatches after this
    // message may only be its consequence.
    ADD_FAILURE() << "no alternative " << translation;
    return 0;
  }
};

TEST_F(AlternateWordsInfoObjectTest, AnswersEachAlternativeByIndex) {
  // 0x2003 is the request's target part of speech. It has to come back unchanged for all three
  // words and does not alter which words are listed.
  const ComPtr<IAlternateWordsInfo2> info = MakeObject(Generate("bank", kNounId, "banco", 0x2003));
  EXPECT_EQ(TargetTexts(info.Get()), (std::vector<std::string>{"banco", "banca", "orilla"}));

  // Per index: source text, source POS, target POS of the request, client dictionary ID (the
  // system dictionary is the first locator, the technical one the second), word length 0.
  const std::vector<uint32_t> ids = {0, 1, 0};
  for (int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ScopedBstr source;
    ASSERT_EQ(info->GetSrcText(i, source.Receive()), S_OK);
    EXPECT_EQ(BstrToString(source.Get()), u"bank");
    uint32_t value = 0;
    ASSERT_EQ(info->GetSrcPOS(i, &value), S_OK);
    EXPECT_EQ(value, kNounId);
    ASSERT_EQ(info->GetTrgPOS(i, &value), S_OK);
    EXPECT_EQ(value, 0x2003u);
    ASSERT_EQ(info->GetDictID(i, &value), S_OK);
    EXPECT_EQ(value, ids[static_cast<std::size_t>(i)]);
    // The dictionary ID just read is 0 for "banco" and "orilla", the same as the length expected
    // next. Without the reset, a call that wrote nothing would pass for them.
    value = 7;
    ASSERT_EQ(info->GetDictWordLen(i, &value), S_OK);
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(Enabled(info.Get(), i), 1);
  }
}

TEST_F(AlternateWordsInfoObjectTest, IndexesOutsideTheListWriteNothing) {
  const ComPtr<IAlternateWordsInfo2> info = MakeObject(Generate("bank", kNounId, "banco"));
  // The list holds indexes 0 to 2: -1 lies just below it, 3 is the first one past its end.
  for (const int32_t idx : {-1, 3, 1000}) {
    SCOPED_TRACE(idx);
    // The null string and the 77s are marks: they must still be there after the refused calls.
    BSTR text = nullptr;
    uint32_t value = 77;
    int32_t enabled = 77;
    EXPECT_EQ(info->GetSrcText(idx, &text), E_INVALIDARG);
    EXPECT_EQ(info->GetTrgText(idx, &text), E_INVALIDARG);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(info->GetSrcPOS(idx, &value), E_INVALIDARG);
    EXPECT_EQ(info->GetTrgPOS(idx, &value), E_INVALIDARG);
    EXPECT_EQ(info->GetDictID(idx, &value), E_INVALIDARG);
    EXPECT_EQ(info->GetDictWordLen(idx, &value), E_INVALIDARG);
    EXPECT_EQ(value, 77u);
    EXPECT_EQ(info->GetEnabled(idx, &enabled), E_INVALIDARG);
    EXPECT_EQ(enabled, 77);
    EXPECT_EQ(info->EnableAlternate(idx, 0), E_INVALIDARG);
  }

  // A word without alternatives still gives a working object. Its count is 0, so even index 0 is
  // refused.
  const ComPtr<IAlternateWordsInfo2> none = MakeObject(Generate("zebra", kNounId));
  uint32_t count = 9;
  EXPECT_EQ(none->get_count(&count), S_OK);
  EXPECT_EQ(count, 0u);
  BSTR text = nullptr;
  EXPECT_EQ(none->GetSrcText(0, &text), E_INVALIDARG);
}

TEST_F(AlternateWordsInfoObjectTest, InterfacesAndServerLifetime) {
  // Compared as a difference, because objects of the fixture may already hold the server when the
  // test starts.
  const int32_t before = ServerModule::Instance().LockCount();
  ComPtr<IAlternateWordsInfo2> info = MakeObject(Generate("bank", kNounId, "banco"));
  EXPECT_EQ(ServerModule::Instance().LockCount(), before + 1);

  ComPtr<IDispatch> dispatch;
  ASSERT_EQ(QueryInterfaceInto(info.Get(), IID_IDispatch, dispatch), S_OK);
  // The newer interface derives from IDispatch, and the query must answer with that same pointer
  // rather than a separate dispatch object.
  EXPECT_EQ(static_cast<IDispatch*>(info.Get()), dispatch.Get());
  ComPtr<IAlternateWordsInfo> older;
  ASSERT_EQ(QueryInterfaceInto(info.Get(), IID_IAlternateWordsInfo, older), S_OK);
  uint32_t count = 0;
  EXPECT_EQ(older->get_count(&count), S_OK);
  EXPECT_EQ(count, 3u);
  ComPtr<ISupportErrorInfo> errorInfo;
  EXPECT_EQ(QueryInterfaceInto(info.Get(), IID_ISupportErrorInfo, errorInfo), E_NOINTERFACE);
  // The interface is a supported one, so the error comes from the missing output pointer alone.
  EXPECT_EQ(info->QueryInterface(IID_IAlternateWordsInfo, nullptr), E_POINTER);

  // Every reference has to go before the count can fall: the two queried interfaces and info
  // itself. The failed query for ISupportErrorInfo left nothing to release.
  dispatch.Reset();
  older.Reset();
  info.Reset();
  EXPECT_EQ(ServerModule::Instance().LockCount(), before);
}

TEST_F(AlternateWordsInfoObjectTest, SwitchingOffLastsInTheLearningStore) {
  {
    // The block ends the life of this object and of the generated words before the preferences are
    // replaced below.
    const ComPtr<IAlternateWordsInfo2> info = MakeObject(Generate("bank", kNounId, "banco"));
    const int32_t orilla = IndexOf(info.Get(), "orilla");
    ASSERT_EQ(info->EnableAlternate(orilla, 0), S_OK);
    EXPECT_EQ(Enabled(info.Get(), orilla), 0);
    EXPECT_EQ(Enabled(info.Get(), IndexOf(info.Get(), "banca")), 1);

    // "banco" carries the demoted duplicate it absorbed: both senses are switched off.
    const int32_t banco = IndexOf(info.Get(), "banco");
    ASSERT_EQ(info->EnableAlternate(banco, 0), S_OK);
    // Generated afresh after the switch, so the disabled state seen here was read from the store
    // and not remembered by info. The two "banco" senses still merge now that both are off.
    const AlternateWords later = Generate("bank", kNounId, "banco");
    ASSERT_EQ(later.candidates.front().mergedPairs.size(), 1u);
    EXPECT_TRUE(later.IsDisabled(later.candidates.front().Pair()));
    EXPECT_TRUE(later.IsDisabled(later.candidates.front().mergedPairs.front()));
  }
  // Every dictionary of the first preferences object is closed before a second one opens them
  // again from their files.
  engine_.preferences.Reset();
  preferences_ = NewPreferences(/*learning=*/true);
  {
    // The indexes are looked up again because they belong to one list; only the weights carry over
    // from the earlier objects.
    const ComPtr<IAlternateWordsInfo2> info = MakeObject(Generate("bank", kNounId, "banco"));
    EXPECT_EQ(Enabled(info.Get(), IndexOf(info.Get(), "orilla")), 0);
    EXPECT_EQ(Enabled(info.Get(), IndexOf(info.Get(), "banco")), 0);
    EXPECT_EQ(Enabled(info.Get(), IndexOf(info.Get(), "banca")), 1);
    const int32_t orilla = IndexOf(info.Get(), "orilla");
    // Any non-zero value switches on: 5 goes in, and GetEnabled answers 1.
    ASSERT_EQ(info->EnableAlternate(orilla, 5), S_OK);
    EXPECT_EQ(Enabled(info.Get(), orilla), 1);
  }
  // Reopened once more to show that switching on is stored just as switching off is.
  preferences_ = NewPreferences(/*learning=*/true);
  const ComPtr<IAlternateWordsInfo2> info = MakeObject(Generate("bank", kNounId, "banco"));
  EXPECT_EQ(Enabled(info.Get(), IndexOf(info.Get(), "orilla")), 1);
}

TEST_F(AlternateWordsInfoObjectTest, AnInflectedWordSwitchesOffTheStoredSense) {
  // "toys" is an entry the lookup rebuilt from "toy": the weight goes to the stored sense.
  const AlternateWords toys = Generate("toys", kNounId, "juguetes");
  ASSERT_EQ(Listed(toys), (std::vector<std::string>{"toys>juguete"}));
  const std::optional<HandlePair> stored = toys.UnderlyingPair(toys.candidates[0].Pair());
  ASSERT_TRUE(stored.has_value());
  // The candidate's reading must be a different object from the stored one. If they were the same,
  // the rest of the test would not show that the weight is redirected.
  EXPECT_NE(stored->reading.GetSharedRep(), toys.candidates[0].finePOS.GetSharedRep());
  EXPECT_EQ(HeadwordOf(stored->reading), "toy");

  const ComPtr<IAlternateWordsInfo2> plural = MakeObject(toys);
  ASSERT_EQ(plural->EnableAlternate(0, 0), S_OK);
  EXPECT_EQ(Enabled(plural.Get(), 0), 0);
  // Generated only after the plural was switched off. "toy" reaches the same stored sense
  // directly, so it appears disabled as well.
  const ComPtr<IAlternateWordsInfo2> singular = MakeObject(Generate("toy", kNounId, "juguete"));
  EXPECT_EQ(Enabled(singular.Get(), 0), 0);
}

TEST_F(AlternateWordsInfoObjectTest, WithoutLearningNothingCanBeSwitchedOff) {
  preferences_ = NewPreferences(/*learning=*/false);
  const ComPtr<IAlternateWordsInfo2> info = MakeObject(Generate("bank", kNounId, "banco"));
  // Without a learning store the call still succeeds, but it has no effect: the alternative reads
  // as enabled afterwards. A client cannot tell this from the result code.
  EXPECT_EQ(info->EnableAlternate(0, 0), S_OK);
  EXPECT_EQ(Enabled(info.Get(), 0), 1);
}

TEST_F(AlternateWordsInfoObjectTest, ADictionaryThePreferencesDoNotListHasNoID) {
  const std::string path = files_.File("Other.tdes");
  WriteSource(path, "dictionary-number 55\nentry bank\n  pos N\n    paraphrase pos=N\n"
                    "      dialect common\n        form 0 banquillo\n");
  uint16_t counter = kFirstUserDictionaryCounter;
  // The words come from preferences that hold only this dictionary, while MakeObject uses the
  // fixture's preferences_, which do not list it. That mismatch is what the test needs.
  DecorePrefs prefs;
  prefs.dictionaries.push_back(OpenDictionaryBySuffix(path, nullptr, nullptr, counter));
  const ComPtr<IAlternateWordsInfo2> info =
      MakeObject(AlternateWords::Generate("bank", kNounId, "", 0, prefs));
  uint32_t id = 0;
  // The call succeeds all the same; only the special ID tells the client that the dictionary has
  // no place in its list.
  ASSERT_EQ(info->GetDictID(0, &id), S_OK);
  EXPECT_EQ(id, kUnknownDictID);
}

}  // namespace
