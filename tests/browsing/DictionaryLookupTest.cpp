// Lookups over a small compiled dictionary and a user dictionary opened from the preferences,
// and the result entry objects they deliver.
#include "browsing/DictionaryBrowsingManager.h"

#include "RecordingLookupCallback.h"
#include "support/ChildProcess.h"
#include "support/DictionarySetFiles.h"
#include "support/FakePreferences.h"
#include "userdict/RecordFixtures.h"

#include "browsing/EntryFieldReaders.h"
#include "browsing/lookup/RunningSearches.h"
#include "browsing/StringArrayValue.h"
#include "core/symbols/GrammarSymbolNames.h"
#include "platform/Com.h"
#include "platform/HResult.h"
#include "platform/SafeArray.h"
#include "userdict/COM_UDEntryGroup_EJ.h"
#include "userdict/com/IUDFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>

using namespace platform;

namespace {

// Builds one fine part of speech with a single paraphrase that has a single rendering. The forms
// are the gender variants of that rendering: {0, "gato"} and {1, "gata"} come back from a lookup
// as a Masculine and a Feminine result.
FinePOSDescription Fine(const char* symbol, std::vector<FormDescription> forms, int32_t key,
                        const char* particle = "") {
  FinePOSDescription fine;
  fine.grammarSymbol = static_cast<uint16_t>(FindGrammarSymbol(symbol));
  // The middle code carries the particle, so "get" with "up" is delivered as "get up". The first
  // one takes form letters, such as the "P" of "cats" below.
  fine.codes = {"", particle, ""};
  ParaphraseDescription paraphrase;
  paraphrase.translationKey = key;
  RenderingDescription rendering;
  rendering.forms = std::move(forms);
  paraphrase.renderings.push_back(rendering);
  fine.paraphrases.push_back(paraphrase);
  return fine;
}

// Gives every test its own dictionary files, preferences and browsing manager. The constructor
// writes the files, names them in the preferences and only then creates the manager. Tests call
// Run to do a lookup and collect the callback's calls, and Describe to turn those calls into text
// they can compare.
class DictionaryLookupTest : public ::testing::Test {
protected:
  // Setup problems are recorded with EXPECT, because the ASSERT macros return from the enclosing
  // function and cannot be used in a constructor. The body therefore goes on after a failed step.
  DictionaryLookupTest() {
    CompiledDictionaryDescription description;
    description.dictionaryNumber = 7;
    const auto add = [&](const char* headword, FinePOSDescription fine) {
      EntryDescription entry;
      entry.headword = headword;
      entry.finePOSes.push_back(std::move(fine));
      description.entries.push_back(entry);
    };
    add("cat", Fine("N", {{0, "gato"}, {1, "gata"}}, 11));
    FinePOSDescription plural;  // "cats", a form of "cat" with no paraphrases of its own
    plural.grammarSymbol = static_cast<uint16_t>(FindGrammarSymbol("N"));
    plural.codes = {"P", "", ""};
    // Place 0, 0 is the first fine part of speech of the first entry, so "cat" must stay the first
    // one added. Putting another headword before it would make "cats" a form of the wrong word.
    plural.cfBase = FinePOSPlace{0, 0};
    add("cats", plural);
    add("get", Fine("VT07", {{0, "levantarse"}}, 12, "up"));
    // "got" and "sing" have codes that keep them out of the results. They are here so that a scan
    // which wrongly shows them breaks the expected lists, for example the one for the Verb filter.
    add("got", Fine("VT31", {{0, "oculto"}}, 13));
    add("sing", Fine("VI16", {{0, "oculto"}}, 14));
    add("walk", Fine("VT01", {{0, "andar"}}, 15));
    add("wow", Fine("EXCLAM", {{0, "guau"}}, 16));
    const std::vector<uint8_t> bytes = WriteCompiledDictionary(description);
    technicalPath_ = files_.File("Tech.tdes");
    // The stream is a temporary, so it is flushed and closed at the end of this statement. The
    // file is complete before the manager is created.
    std::ofstream(technicalPath_, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    userPath_ = AddUserDictionary("User.qbues");
    otherUserPath_ = AddUserDictionary("Other.qbues");
    // The compiled dictionary is given as a file URL and the user dictionaries as plain paths,
    // which covers both spellings. The numbers in the keys match the order in which results are
    // expected: compiled hits first, then the user ones.
    preferences_->values[u"Dictionary_0"] = Utf8ToUtf16("file:///" + technicalPath_);
    preferences_->values[u"Dictionary_1"] = Utf8ToUtf16(userPath_);
    preferences_->values[u"Dictionary_2"] = Utf8ToUtf16(otherUserPath_);
    preferences_->nameQueryAnswer = 1;
    EXPECT_EQ(CreateDictionaryBrowsingManager(
                  static_cast<ITranslationPreferences2*>(preferences_.Get()), manager_.Receive()),
              S_OK);
    EXPECT_EQ(QueryInterfaceInto(manager_.Get(), IID_IDictionaryBrowsing_Lookup, lookup_), S_OK);
  }

  // Creates a user dictionary holding the single noun "dog" and returns its path. Both user
  // dictionaries get the same record, so a lookup that reaches "dog" yields two equal results.
  std::string AddUserDictionary(const std::string& name) {
    const std::string path = files_.CreateUserDictionary(name);
    const ComPtr<IUDFile> file = OpenUserDictionaryFile(Utf8ToUtf16(path), 1);
    UDEntryInOSS_EX dog = record_fixtures::Noun(u"dog", u"dogs", u"perro");
    // The translation gender that a hit reports is read from this text.
    dog.TextD = u"Masculine";
    const ComPtr<IUDEntryGroup> entry(MakeComObject<COM_UDEntryGroup_EJ>(dog).Get());
    EXPECT_EQ(file->AddEntry(entry.Get(), nullptr), S_OK);
    return path;
  }

  // Runs a lookup and waits for its ends; the calls in order (null for an end).
  std::vector<ComPtr<IDispatch>> Run(const char16_t* text, const char16_t* on, const char16_t* mode,
                                     const char16_t* pos = u"AnyPOS", int ends = 1,
                                     int acceptLimit = 1 << 30) {
    // Adopt takes over the reference the new object starts with; a second one would keep the
    // callback from ever being freed.
    const ComPtr<RecordingLookupCallback> callback =
        ComPtr<RecordingLookupCallback>::Adopt(new RecordingLookupCallback);
    // The default of 1 << 30 is 1073741824, far more than the results here, so nothing is refused
    // unless a test passes a lower limit.
    callback->acceptLimit = acceptLimit;
    // S_OK only says that the lookup was taken on, since results arrive through the callback while
    // the search runs. The strings are temporaries that are gone after this statement, perhaps
    // before the search ends.
    EXPECT_EQ(lookup_->Lookup(ScopedBstr(text).Get(), ScopedBstr(on).Get(), ScopedBstr(mode).Get(),
                              ScopedBstr(pos).Get(), callback.Get()),
              S_OK);
    // The calls are complete only once the expected number of ends has come. Most modes send one
    // end, RoughMatch sends two, and a wrong number in a test shows up as a failed wait or a
    // missing call.
    EXPECT_TRUE(callback->WaitForEnds(ends));
    return callback->Calls();
  }

  // "source (gender)" of each call, "END" for an end.
  static std::vector<std::string> Describe(const std::vector<ComPtr<IDispatch>>& calls) {
    std::vector<std::string> texts;
    for (const ComPtr<IDispatch>& call : calls) {
      // A null object is how the callback records an end, so it must be sorted out before any
      // interface is asked for.
      if (!call) {
        texts.push_back("END");
        continue;
      }
      ComPtr<IDictionaryLookupResultEntry> entry;
      EXPECT_EQ(QueryInterfaceInto(call.Get(), IID_IDictionaryLookupResultEntry, entry), S_OK);
      VARIANT forms{};
      // This name selects every source form, and the forms are joined without a separator: "cat"
      // and "cats" become "catcats". An entry with one form, such as "walk", appears once.
      EXPECT_EQ(entry->get_SourceInflection(ScopedBstr(u"Match Any Inflection").Get(), &forms), S_OK);
      std::u16string text;
      for (const std::u16string& form : SafeArrayOfBSTRToWStrings(forms)) text += form;
      // The variant owns the array it received, so it is cleared after the texts have been copied
      // out.
      VariantClear(&forms);
      ScopedBstr gender;
      EXPECT_EQ(entry->get_TranslationGender(gender.Receive()), S_OK);
      texts.push_back(Utf16ToUtf8(text) + " (" + Utf16ToUtf8(BstrToString(gender.Get())) + ")");
    }
    return texts;
  }

  // Members are destroyed in reverse order, so the lookup and the manager are released before the
  // preferences and the dictionary files object.
  DictionarySetFiles files_;
  std::string technicalPath_;
  std::string userPath_;
  std::string otherUserPath_;
  ComPtr<FakePreferences> preferences_{
      ComPtr<FakePreferences>::Adopt(new FakePreferences(FakePreferences::Answers::Both))};
  ComPtr<IDispatch> manager_;
  ComPtr<IDictionaryBrowsing_Lookup> lookup_;
};

using Calls = std::vector<std::string>;

// An empty text is the start of every headword, so this lists everything a lookup can show. "cats"
// brings no result of its own because it leads to the "cat" hit, and "dog" comes twice, once from
// each user dictionary.
TEST_F(DictionaryLookupTest, StartsWithAnEmptyTextDeliversEveryShownEntry) {
  EXPECT_EQ(Describe(Run(u"", u"SourceText", u"StartsWith")),
            (Calls{"catcats (Masculine)", "catcats (Feminine)", "get up (Unknown)", "walk (Unknown)",
                   "wow (Unknown)", "dogdogs (Masculine)", "dogdogs (Masculine)", "END"}));
}

// The headword is stored as "get" with the particle apart, yet the whole phrase has to match, and
// letter case does not count.
TEST_F(DictionaryLookupTest, ExactMatchFindsAPhrasalVerbThroughItsFirstWord) {
  EXPECT_EQ(Describe(Run(u"Get Up", u"SourceText", u"ExactMatch")), (Calls{"get up (Unknown)", "END"}));
}

// A rough match is a rough pass followed by an exact pass, and each sends its own end. A hit
// delivered by the first pass is not repeated by the second, which is why nothing stands between
// the two ends.
TEST_F(DictionaryLookupTest, RoughMatchEndsTwiceAndDeliversOnce) {
  EXPECT_EQ(Describe(Run(u"Cat", u"SourceText", u"RoughMatch", u"AnyPOS", 2)),
            (Calls{"catcats (Masculine)", "catcats (Feminine)", "END", "END"}));
  // The plural found by the exact pass leads to the hit the rough pass delivered.
  EXPECT_EQ(Describe(Run(u"cats", u"SourceText", u"RoughMatch", u"AnyPOS", 2)),
            (Calls{"catcats (Masculine)", "catcats (Feminine)", "END", "END"}));
}

TEST_F(DictionaryLookupTest, FullScansByTranslationAndEnding) {
  // A hit is the paraphrase: both genders come, whichever text matched.
  EXPECT_EQ(Describe(Run(u"GATA", u"TranslationText", u"ExactMatch")),
            (Calls{"catcats (Masculine)", "catcats (Feminine)", "END"}));
  EXPECT_EQ(Describe(Run(u"alk", u"SourceText", u"EndsWith")), (Calls{"walk (Unknown)", "END"}));
  // A text longer than the headwords must simply fail to match, leaving only the end.
  EXPECT_EQ(Describe(Run(u"longer than anything", u"SourceText", u"EndsWith")), (Calls{"END"}));
}

TEST_F(DictionaryLookupTest, PartOfSpeechFilterLetsSpecialEntriesThrough) {
  // With AllEntries neither the text nor the field name narrows the result: "x" occurs in no entry
  // and "Elsewhere" is no field, yet all nouns come. "wow" passes as Special whatever part of
  // speech is asked for.
  EXPECT_EQ(Describe(Run(u"x", u"Elsewhere", u"AllEntries", u"Noun")),
            (Calls{"catcats (Masculine)", "catcats (Feminine)", "wow (Unknown)", "dogdogs (Masculine)",
                   "dogdogs (Masculine)", "END"}));
  // Part of speech names are case-sensitive. "noun" fits no entry, which leaves the special one
  // that passes any filter.
  EXPECT_EQ(Describe(Run(u"", u"SourceText", u"StartsWith", u"noun")), (Calls{"wow (Unknown)", "END"}));
  EXPECT_EQ(Describe(Run(u"", u"SourceText", u"StartsWith", u"Verb")),
            (Calls{"get up (Unknown)", "walk (Unknown)", "wow (Unknown)", "END"}));
  // An unknown mode is not an error for the caller. Run still expects S_OK, and the callback gets
  // its end with no results.
  EXPECT_EQ(Describe(Run(u"x", u"SourceText", u"NoSuchMode")), (Calls{"END"}));
  EXPECT_EQ(Describe(Run(u"x", u"AnyText", u"NoSuchMode")), (Calls{"END"}));
}

TEST_F(DictionaryLookupTest, RefusedResultEndsThePass) {
  // The callback records a call before refusing it, so the refused one is listed too. With a limit
  // of 1, "gato" is accepted, "gata" is refused and the pass stops there.
  EXPECT_EQ(Describe(Run(u"", u"SourceText", u"StartsWith", u"AnyPOS", 1, 1)),
            (Calls{"catcats (Masculine)", "catcats (Feminine)", "END"}));
  // The rough pass stops, the exact pass still runs (and finds the refused hit delivered).
  EXPECT_EQ(Describe(Run(u"cat", u"SourceText", u"RoughMatch", u"AnyPOS", 2, 0)),
            (Calls{"catcats (Masculine)", "END", "END"}));
}

TEST_F(DictionaryLookupTest, AnEarlyErrorStillEnds) {
  // The path is changed after the manager was created and still takes effect, so the lookup reads
  // the preferences anew. Lookup itself returns S_OK, and a client waiting for the end is not left
  // hanging.
  preferences_->values[u"Dictionary_0"] = u"file:///nowhere/Missing.tdes";
  EXPECT_EQ(Describe(Run(u"cat", u"SourceText", u"ExactMatch")), (Calls{"END"}));
}

TEST_F(DictionaryLookupTest, EntryObjectsOfACompiledHit) {
  const std::vector<ComPtr<IDispatch>> calls = Run(u"cat", u"SourceText", u"ExactMatch");
  // Two genders and the end. This has to be fatal, because the code below indexes into the list.
  ASSERT_EQ(calls.size(), 3u);
  ComPtr<IDictionaryLookupResultEntry> feminine;
  ASSERT_EQ(QueryInterfaceInto(calls[1].Get(), IID_IDictionaryLookupResultEntry, feminine), S_OK);
  // Takes the getter as a member pointer so that each text property is read the same way. EXPECT
  // is used because the lambda returns a value, which ASSERT does not allow.
  const auto text = [&](HRESULT (IDictionaryLookupResultEntry::*get)(BSTR*)) {
    ScopedBstr value;
    EXPECT_EQ((feminine.Get()->*get)(value.Receive()), S_OK);
    return BstrToString(value.Get());
  };
  // The name is the preference value as written, with the file URL prefix kept.
  EXPECT_EQ(text(&IDictionaryLookupResultEntry::get_dictionaryName), Utf8ToUtf16("file:///" + technicalPath_));
  EXPECT_EQ(text(&IDictionaryLookupResultEntry::get_SourcePartOfSpeech), u"Noun");
  EXPECT_EQ(text(&IDictionaryLookupResultEntry::get_TranslationPartOfSpeech), u"Noun");
  EXPECT_EQ(text(&IDictionaryLookupResultEntry::get_SourceGender), u"Unknown");
  EXPECT_EQ(text(&IDictionaryLookupResultEntry::get_TranslationDialect), u"Unknown");
  ScopedBstr misc;
  // An unknown attribute name gives S_OK and an empty text instead of an error.
  EXPECT_EQ(feminine->get_MiscelaneousAttribute(ScopedBstr(u"x").Get(), misc.Receive()), S_OK);
  EXPECT_EQ(BstrToString(misc.Get()), u"");
  // Only one translation form is stored. Singular gives it, Plural gives one empty string rather
  // than an empty array, and an unknown name falls back to the stored form. The first pair is
  // spelled out so that the type of the list can be deduced.
  for (const auto& [name, expected] : {std::pair{u"Singular", u"gata"}, {u"Plural", u""}, {u"Other", u"gata"}}) {
    VARIANT value{};
    EXPECT_EQ(feminine->get_TranslationInflection(ScopedBstr(name).Get(), &value), S_OK);
    EXPECT_EQ(SafeArrayOfBSTRToWStrings(value), std::vector<std::u16string>{expected});
    VariantClear(&value);
  }
  VARIANT forms{};
  EXPECT_EQ(feminine->get_SourceInflection(ScopedBstr(u"Past").Get(), &forms), S_OK);
  // On the source side a name that selects no form gives an empty array, unlike the translation
  // side above.
  EXPECT_TRUE(SafeArrayOfBSTRToWStrings(forms).empty());
  VariantClear(&forms);

  // Without learning data a put changes nothing and a bad count is refused.
  ComPtr<IDictionaryLookupResultEntry_LearningData> learning;
  ASSERT_EQ(QueryInterfaceInto(calls[1].Get(), IID_IDictionaryLookupResultEntry_LearningData, learning), S_OK);
  EXPECT_EQ(learning->put_LearningCount(ScopedBstr(u"Singular").Get(), 1.5F), E_INVALIDARG);
  EXPECT_EQ(learning->put_LearningCount(ScopedBstr(u"Singular").Get(), 1.0F), S_OK);
  // Starts at a value other than zero, so that the 0 below proves the getter wrote its result.
  float count = 5;
  EXPECT_EQ(learning->get_LearningCount(ScopedBstr(u"Singular").Get(), &count), S_OK);
  EXPECT_EQ(count, 0.0F);
}

TEST_F(DictionaryLookupTest, UserHitsAreFilledFromTheirRecordAndReadOnly) {
  const std::vector<ComPtr<IDispatch>> calls = Run(u"dog", u"SourceText", u"ExactMatch");
  ASSERT_EQ(calls.size(), 3u);  // one hit per user dictionary
  ComPtr<IDictionaryLookupResultEntry_UDEntry> entry;
  ASSERT_EQ(QueryInterfaceInto(calls[0].Get(), IID_IDictionaryLookupResultEntry_UDEntry, entry), S_OK);
  using Entry = IDictionaryLookupResultEntry_UDEntry;
  EXPECT_EQ(GetUDEntryText(entry.Get(), &Entry::get_SourcePartOfSpeech), u"Noun");
  EXPECT_EQ(GetUDEntryText(entry.Get(), &Entry::get_SourceInflection, u"Plural"), u"dogs");
  EXPECT_EQ(GetUDEntryText(entry.Get(), &Entry::get_TranslationSubPartOfSpeech), u"");
  EXPECT_EQ(GetUDEntryText(entry.Get(), &Entry::get_TranslationInflection, u"Singular"), u"perro");
  EXPECT_EQ(GetUDEntryText(entry.Get(), &Entry::get_TranslationGender), u"Masculine");
  EXPECT_EQ(GetUDEntryText(entry.Get(), &Entry::get_TranslationInflection, u"Plural"), u"");
  // A name that belongs to another part of speech reads as empty. GetUDEntryText throws on a
  // failed call, so this also shows that the getter succeeded.
  EXPECT_EQ(GetUDEntryText(entry.Get(), &Entry::get_TranslationInflection, u"Verb Base Form"), u"");
  const ScopedBstr value(u"Verb");
  ComPtr<IDictionaryLookupResultEntry_UDEntry_ES> spanish;
  ASSERT_EQ(QueryInterfaceInto(calls[0].Get(), IID_IDictionaryLookupResultEntry_UDEntry_ES, spanish), S_OK);
  VARIANT empty{};
  // The braced list makes all the calls, from left to right, before the first result is checked.
  // Every setter is thus tried on the same entry even if an earlier one misbehaves.
  for (const HRESULT put :
       {entry->put_SourcePartOfSpeech(value.Get()), entry->put_SourceSubPartOfSpeech(value.Get()),
        entry->put_SourceInflection(value.Get(), value.Get()), entry->put_SourceInflectionPattern(value.Get()),
        entry->put_SourceGender(value.Get()), entry->put_SourceDialect(value.Get()),
        entry->put_TranslationPartOfSpeech(value.Get()), entry->put_TranslationSubPartOfSpeech(value.Get()),
        entry->put_TranslationInflection(value.Get(), value.Get()),
        entry->put_TranslationInflectionPattern(value.Get()), entry->put_TranslationGender(value.Get()),
        entry->put_TranslationDialect(value.Get()), entry->put_SemanticSlot(value.Get(), empty),
        entry->put_MiscelaneousAttribute(value.Get(), value.Get()), entry->put_PreferredPOS(1),
        spanish->put_Preposition(0, value.Get()), spanish->put_AdjectivePlacement(value.Get()),
        spanish->put_AdjectiveToBeType(value.Get())}) {
    EXPECT_EQ(put, E_FAIL);
  }
  ComPtr<IDictionaryLookupResultEntry> readOnly;
  ASSERT_EQ(QueryInterfaceInto(calls[0].Get(), IID_IDictionaryLookupResultEntry, readOnly), S_OK);
  EXPECT_NE(static_cast<void*>(readOnly.Get()), static_cast<void*>(entry.Get()));
  ScopedBstr gender;
  EXPECT_EQ(readOnly->get_SourceGender(gender.Receive()), S_OK);
  EXPECT_EQ(BstrToString(gender.Get()), u"Unknown");
  ComPtr<IUDEntryGroup> record;
  // The record behind the hit cannot be reached from the result, so a client has no way round the
  // refused setters.
  EXPECT_EQ(QueryInterfaceInto(calls[0].Get(), IID_IUDEntryGroup, record), E_NOINTERFACE);
  // Still "Noun" after the attempts to write "Verb": the refused calls left the record alone.
  EXPECT_EQ(GetUDEntryText(entry.Get(), &Entry::get_SourcePartOfSpeech), u"Noun");
  ScopedBstr misc;
  EXPECT_EQ(entry->get_MiscelaneousAttribute(value.Get(), misc.Receive()), E_NOTIMPL);

  ComPtr<IDispatch> clone;
  // A clone can be edited and has its own record. Setting it to "Verb" leaves the hit at "Noun",
  // and the clone keeps its other texts, such as "perro".
  ASSERT_EQ(entry->Clone(clone.Receive()), S_OK);
  ComPtr<Entry> editable;
  ASSERT_EQ(QueryInterfaceInto(clone.Get(), IID_IDictionaryLookupResultEntry_UDEntry, editable), S_OK);
  EXPECT_EQ(editable->put_SourcePartOfSpeech(value.Get()), S_OK);
  EXPECT_EQ(GetUDEntryText(entry.Get(), &Entry::get_SourcePartOfSpeech), u"Noun");
  EXPECT_EQ(GetUDEntryText(editable.Get(), &Entry::get_TranslationInflection, u"Singular"), u"perro");
}

TEST_F(DictionaryLookupTest, SupportedListsAndNullCallback) {
  VARIANT modes{};
  EXPECT_EQ(lookup_->get_SupportedLookupModes(&modes), S_OK);
  EXPECT_EQ(SafeArrayOfBSTRToWStrings(modes),
            (std::vector<std::u16string>{u"StartsWith", u"EndsWith", u"ExactMatch", u"RoughMatch",
                                         u"AllEntries"}));
  VariantClear(&modes);
  const int32_t before = ServerModule::Instance().LockCount();
  EXPECT_EQ(lookup_->Lookup(nullptr, nullptr, nullptr, nullptr, nullptr), S_OK);
  // With no callback there is no end to wait for, so the test waits for the search itself before
  // comparing the lock count.
  RunningSearches::Instance().WaitUntilNone();
  EXPECT_EQ(ServerModule::Instance().LockCount(), before);  // the search let its count go
}

TEST_F(DictionaryLookupTest, ARunningSearchHoldsTheServer) {
  const int32_t before = ServerModule::Instance().LockCount();
  const ComPtr<RecordingLookupCallback> callback =
      ComPtr<RecordingLookupCallback>::Adopt(new RecordingLookupCallback);
  // Atomic because it is written on the search thread, from inside a callback call, and read here.
  std::atomic<int32_t> during{0};
  callback->during = [&] { during = ServerModule::Instance().LockCount(); };
  EXPECT_EQ(lookup_->Lookup(ScopedBstr(u"cat").Get(), ScopedBstr(u"SourceText").Get(),
                            ScopedBstr(u"ExactMatch").Get(), ScopedBstr(u"AnyPOS").Get(), callback.Get()),
            S_OK);
  ASSERT_TRUE(callback->WaitForEnds(1));
  // The search holds one count; the job's copy of a foreign preferences object may hold another.
  EXPECT_GT(during.load(), before);
  // The end reaches the callback while the search still holds its count. Comparing right after
  // WaitForEnds could therefore see the higher number.
  RunningSearches::Instance().WaitUntilNone();
  EXPECT_EQ(ServerModule::Instance().LockCount(), before);
}

// When the client lets go of everything while a search still runs, the search's count is the
// server's last: the last-unlock action (which withdraws the class objects and ends the server)
// then runs on the search thread, and must find it still in its apartment.
TEST_F(DictionaryLookupTest, ASearchOutlivingItsClientEndsTheServerFromItsApartment) {
  // Guards the two flags: the search sets searching once it is inside the callback, and the test
  // sets released to let it go on.
  std::mutex mutex;
  std::condition_variable changed;
  bool searching = false;
  bool released = false;
  const ComPtr<RecordingLookupCallback> callback =
      ComPtr<RecordingLookupCallback>::Adopt(new RecordingLookupCallback);
  // Holds the search inside its first call. released stays true afterwards, so later calls pass
  // straight through.
  callback->during = [&] {
    std::unique_lock<std::mutex> hold(mutex);
    searching = true;
    changed.notify_all();
    changed.wait(hold, [&] { return released; });
  };
  ASSERT_EQ(lookup_->Lookup(ScopedBstr(u"cat").Get(), ScopedBstr(u"SourceText").Get(),
                            ScopedBstr(u"ExactMatch").Get(), ScopedBstr(u"AnyPOS").Get(),
                            callback.Get()),
            S_OK);
  {
    std::unique_lock<std::mutex> hold(mutex);
    ASSERT_TRUE(changed.wait_for(hold, std::chrono::seconds(60), [&] { return searching; }));
  }
  // Released only once the search is known to be running, so that its count is the one left over.
  lookup_.Reset();
  manager_.Reset();
  std::optional<ComApartment> apartment;
  // Set while the search is still held in the callback, so the last unlock cannot come before the
  // action is in place.
  ServerModule::Instance().SetLastUnlockAction([&] { apartment = CurrentComApartment(); });
  {
    const std::lock_guard<std::mutex> hold(mutex);
    released = true;
  }
  changed.notify_all();
  ASSERT_TRUE(callback->WaitForEnds(1));
  // The unlock happens after the end was delivered. Waiting here makes sure the action has written
  // apartment before it is read.
  RunningSearches::Instance().WaitUntilNone();
  // The action refers to a local variable and must be removed before the test returns.
  ServerModule::Instance().SetLastUnlockAction(nullptr);
  ASSERT_TRUE(apartment.has_value());
  EXPECT_NE(*apartment, ComApartment::None);
}

TEST_F(DictionaryLookupTest, ProcessExitDuringALookupIsClean) {
  // The child leaves without waiting for the lookup, so the exit runs into a search that may be
  // under way. Code 3 coming back shows that the child got through its shutdown; a crash or abort
  // would give another value.
  const int code = RunInChildProcess([&] {
    const ComPtr<RecordingLookupCallback> callback =
        ComPtr<RecordingLookupCallback>::Adopt(new RecordingLookupCallback);
    lookup_->Lookup(ScopedBstr(u"").Get(), ScopedBstr(u"AnyText").Get(),
                    ScopedBstr(u"AllEntries").Get(), ScopedBstr(u"AnyPOS").Get(), callback.Get());
    std::exit(3);
    // Never reached, but it gives the lambda its int return type.
    return 0;
  });
  EXPECT_EQ(code, 3);
}

}  // namespace
