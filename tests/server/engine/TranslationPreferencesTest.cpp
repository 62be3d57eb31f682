// The preferences object through its interfaces: pairs, change counting, copying, merging,
// validation and persistence.
#include "server/engine/TranslationPreferences.h"

#include "support/PreferencesStreamBytes.h"
#include "support/ScopedDictionaryOpeners.h"
#include "support/FakePreferences.h"
#include "support/RecordingTranslationError.h"

#include "platform/Bstr.h"
#include "platform/ComPtr.h"
#include "platform/ProgramDirectory.h"
#include "platform/SafeArray.h"
#include "platform/storage/MemoryStorage.h"
#include "server/DictionarySetExceptions.h"
#include "server/EngineHResults.h"
#include "server/ServerModule.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

using namespace platform;

namespace {

// Create hands back only an IDispatch, so the version 2 interface is queried from it before use.
// The checks are EXPECT because ASSERT needs a function returning void, so after a failure the
// caller gets a null pointer.
ComPtr<ITranslationPreferences2> NewPreferences() {
  ComPtr<IDispatch> object;
  EXPECT_EQ(TranslationPreferences::Create(object.Receive()), S_OK);
  ComPtr<ITranslationPreferences2> preferences;
  EXPECT_EQ(QueryInterfaceInto(object.Get(), IID_ITranslationPreferences2, preferences), S_OK);
  return preferences;
}

// The result owns its own reference, so a temporary such as As<IPersistStream>(...)->IsDirty()
// keeps the object alive until the whole expression ends.
template <class Interface>
ComPtr<Interface> As(IUnknown* object, const IID& iid) {
  ComPtr<Interface> result;
  EXPECT_EQ(QueryInterfaceInto(object, iid, result), S_OK);
  return result;
}

HRESULT Put(ITranslationPreferences2* preferences, std::u16string_view tag,
            std::u16string_view value) {
  const ScopedBstr tagText(tag);
  const ScopedBstr valueText(value);
  return preferences->put_Preference(tagText.Get(), valueText.Get());
}

// Reads the tag list first and then looks each tag up with a separate call, so the result is one
// consistent snapshot only while no other thread changes the object.
std::map<std::u16string, std::u16string> Pairs(ITranslationPreferences2* preferences) {
  std::map<std::u16string, std::u16string> pairs;
  ScopedVariant tags;
  EXPECT_EQ(preferences->get_PreferenceTags(tags.Get()), S_OK);
  EXPECT_EQ(tags.Get()->vt, VT_ARRAY | VT_BSTR);
  // SAFEARRAY bounds are inclusive. An upper bound of -1 therefore means no elements, and the loop
  // is also skipped if the bound can't be read.
  int32_t upper = -1;
  SafeArrayGetUBound(tags.Get()->parray, 1, &upper);
  for (int32_t index = 0; index <= upper; ++index) {
    ScopedBstr tag;
    EXPECT_EQ(SafeArrayGetElement(tags.Get()->parray, &index, VT_BSTR, tag.Receive()), S_OK);
    ScopedBstr value;
    EXPECT_EQ(preferences->get_Preference(tag.Get(), value.Receive()), S_OK);
    pairs[BstrToString(tag.Get())] = BstrToString(value.Get());
  }
  return pairs;
}

uint32_t ChangeCount(ITranslationPreferences2* preferences) {
  uint32_t count = 0;
  EXPECT_EQ(preferences->get_ChangeCount(&count), S_OK);
  return count;
}

// Returns the raw HRESULT because S_OK means dirty and S_FALSE means unchanged. Both are success
// codes, so SUCCEEDED could not tell them apart.
HRESULT IsDirty(ITranslationPreferences2* preferences) {
  return As<IPersistStream>(preferences, IID_IPersistStream)->IsDirty();
}

std::vector<std::u16string> TagArray(const VARIANT& value) {
  std::vector<std::u16string> texts;
  // Starting at 1 and -1 makes a failed bound query visible: the loop does not run and the check
  // that the lower bound is 0 fails.
  int32_t lower = 1;
  int32_t upper = -1;
  SafeArrayGetLBound(value.parray, 1, &lower);
  SafeArrayGetUBound(value.parray, 1, &upper);
  EXPECT_EQ(lower, 0);
  for (int32_t index = lower; index <= upper; ++index) {
    ScopedBstr text;
    SafeArrayGetElement(value.parray, &index, VT_BSTR, text.Receive());
    texts.push_back(BstrToString(text.Get()));
  }
  return texts;
}

}  // namespace

TEST(TranslationPreferences, ChangesAreCountedOnce) {
  using Steps = std::function<void(ITranslationPreferences2*)>;
  const struct {
    const char* name;
    Steps steps;
    uint32_t changes;
    bool dirty;
  } cases[] = {
      {"a new object", [](ITranslationPreferences2*) {}, 0, false},
      {"the same value twice",
       [](ITranslationPreferences2* p) {
         // The first Put adds the pair and counts 1. The second stores an equal value, which is no
         // change, so the count stays at 1.
         Put(p, u"HTML", u"0");
         Put(p, u"HTML", u"0");
       },
       1, true},
      {"a new value",
       [](ITranslationPreferences2* p) {
         // Replacing a stored value with a different one counts again, giving 1 for the new tag
         // and 2 for the new value.
         Put(p, u"HTML", u"0");
         Put(p, u"HTML", u"1");
       },
       2, true},
      {"clearing an empty object",
       [](ITranslationPreferences2* p) { EXPECT_EQ(p->ClearAllPreferences(), S_OK); }, 0, false},
      {"clearing a pair and then all",
       [](ITranslationPreferences2* p) {
         // The two puts count 2 and clearing A makes 3. The second clear of A fails and counts
         // nothing, and clearing everything counts once, which gives 4.
         Put(p, u"A", u"1");
         Put(p, u"B", u"1");
         const ScopedBstr tag(u"A");
         EXPECT_EQ(p->ClearPreference(tag.Get()), S_OK);
         EXPECT_EQ(p->ClearPreference(tag.Get()), E_INVALIDARG);
         EXPECT_EQ(p->ClearAllPreferences(), S_OK);
       },
       4, true},
      {"counting a change", [](ITranslationPreferences2* p) { p->IncrementChangeCount(); }, 1, true},
  };
  for (const auto& row : cases) {
    // Each row gets a new object, because counts and the dirty state would otherwise carry over
    // from the row before.
    const auto preferences = NewPreferences();
    row.steps(preferences.Get());
    EXPECT_EQ(ChangeCount(preferences.Get()), row.changes) << row.name;
    EXPECT_EQ(IsDirty(preferences.Get()), row.dirty ? S_OK : S_FALSE) << row.name;
  }
}

TEST(TranslationPreferences, CloneCopiesEveryPairAsChanges) {
  const auto preferences = NewPreferences();
  // Builds 18 distinct tags, Taga to Tagr, so no put overwrites another and the source has exactly
  // 18 pairs to copy.
  for (int i = 0; i < 18; ++i) Put(preferences.Get(), u"Tag" + std::u16string(1, u'a' + i), u"v");
  As<IPersistStream>(preferences.Get(), IID_IPersistStream)->Save(nullptr, 1);  // stays dirty

  ComPtr<IDispatch> copy;
  ASSERT_EQ(preferences->Clone(copy.Receive()), S_OK);
  const auto copied = As<ITranslationPreferences2>(copy.Get(), IID_ITranslationPreferences2);
  // The copy has a count of its own, in which every copied pair is one change. That also makes a
  // fresh copy dirty before anybody has edited it.
  EXPECT_EQ(ChangeCount(copied.Get()), 18u);
  EXPECT_EQ(IsDirty(copied.Get()), S_OK);
  EXPECT_EQ(Pairs(copied.Get()), Pairs(preferences.Get()));

  EXPECT_EQ(preferences->Clone(static_cast<IDispatch**>(nullptr)), E_INVALIDARG);
  ComPtr<IUnknown> older;
  // The version 1 Clone returns an IUnknown, so the version 2 interface has to be queried from the
  // copy before its pairs can be read.
  const auto version1 = As<ITranslationPreferences>(preferences.Get(), IID_ITranslationPreferences);
  ASSERT_EQ(version1->Clone(older.Receive()), S_OK);
  EXPECT_EQ(Pairs(As<ITranslationPreferences2>(older.Get(), IID_ITranslationPreferences2).Get()),
            Pairs(preferences.Get()));
}

TEST(TranslationPreferences, ObjectsHoldTheServerOpen) {
  // The count is compared with its value at the start, not with zero, since the module is shared
  // by the whole process and other holders may exist.
  const int32_t before = ServerModule::Instance().LockCount();
  {
    // This is the sole reference to the object. It must go out of scope before the last check,
    // because it is the destruction of the object that gives the lock back.
    const auto preferences = NewPreferences();
    EXPECT_EQ(ServerModule::Instance().LockCount(), before + 1);
  }
  EXPECT_EQ(ServerModule::Instance().LockCount(), before);
}

TEST(TranslationPreferences, TagsAreListedInCodeUnitOrder) {
  const auto preferences = NewPreferences();
  // The tags are put in the opposite of the expected order, so a list in insertion order would
  // fail.
  Put(preferences.Get(), u"HonorPriority", u"1");
  Put(preferences.Get(), u"HTML", u"0");
  // Arguments end at their first NUL.
  Put(preferences.Get(), std::u16string(u"SGML\0ignored", 12), u"1");
  ScopedVariant tags;
  ASSERT_EQ(preferences->get_PreferenceTags(tags.Get()), S_OK);
  // HTML sorts before HonorPriority because 'T' (0x54) is below 'o' (0x6F); a comparison ignoring
  // case would swap them. The third tag was passed with an explicit length of 12 units, 4 for
  // SGML, 1 for the NUL and 7 after it, and just the first 4 are kept.
  EXPECT_EQ(TagArray(*tags.Get()), (std::vector<std::u16string>{u"HTML", u"HonorPriority", u"SGML"}));

  const auto version1 = As<ITranslationPreferences>(preferences.Get(), IID_ITranslationPreferences);
  // With three tags the valid indexes are 0 to 2, so 3 is the first index past the end and -1 the
  // nearest one below the start.
  const struct {
    int32_t index;
    HRESULT result;
    const char16_t* tag;  // null: a null name
  } cases[] = {{0, S_OK, u"HTML"},
               {1, S_OK, u"HonorPriority"},
               {3, E_INVALIDARG, nullptr},
               {-1, E_INVALIDARG, nullptr}};
  for (const auto& row : cases) {
    // Leaves a non-null pointer to freed memory in the output variable. The method has to
    // overwrite it without reading or freeing it, and has to set it to null on failure, or the
    // SysFreeString at the end of the loop would free the same string twice.
    BSTR tag = SysAllocString(u"stale");
    SysFreeString(tag);
    EXPECT_EQ(version1->GetIthPreferenceTag(row.index, &tag), row.result) << row.index;
    if (row.tag == nullptr) {
      EXPECT_EQ(tag, nullptr) << row.index;
    } else {
      EXPECT_EQ(BstrToString(tag), row.tag);
    }
    SysFreeString(tag);
  }

  // An object without pairs still returns a real array, with lower bound 0 and upper bound -1, so
  // callers can walk it without a special case.
  const auto empty = NewPreferences();
  ScopedVariant none;
  ASSERT_EQ(empty->get_PreferenceTags(none.Get()), S_OK);
  EXPECT_TRUE(TagArray(*none.Get()).empty());
}

TEST(TranslationPreferences, AbsentTagsAreInvalidArguments) {
  const auto preferences = NewPreferences();
  const ScopedBstr tag(u"Absent");
  char16_t sentinel[] = u"untouched";
  // Unlike GetIthPreferenceTag, a failing get_Preference leaves the output pointer as it was. The
  // pointer refers to a local array and not to an allocated BSTR, so it is held raw and must not
  // be freed.
  BSTR value = sentinel;
  const BSTR before = value;
  EXPECT_EQ(preferences->get_Preference(tag.Get(), &value), E_INVALIDARG);
  EXPECT_EQ(value, before);
  ScopedBstr nullTagValue;
  Put(preferences.Get(), u"", u"empty tag");
  // A null BSTR stands for an empty string by COM convention, so the null tag finds the pair
  // stored under the empty one.
  EXPECT_EQ(preferences->get_Preference(nullptr, nullTagValue.Receive()), S_OK);
  EXPECT_EQ(BstrToString(nullTagValue.Get()), u"empty tag");
}

TEST(TranslationPreferences, DictionaryNameTests) {
  const auto preferences = NewPreferences();
  using Test = HRESULT (ITranslationPreferences2::*)(BSTR, int32_t*);
  // The test is on the end of the name and ignores case. A suffix alone passes, as does a full
  // path in either slash style, but a suffix on a directory in the middle does not, nor does the
  // bare word without its dot. Longer names with several dots are judged by the last part, as in
  // Med.A.TDes.
  const struct {
    Test test;
    const char16_t* name;
    int32_t valid;
  } cases[] = {
      {&ITranslationPreferences2::IsSystemDictionaryName, u".SDES", 1},
      {&ITranslationPreferences2::IsSystemDictionaryName, u"C:\\x\\Main.sdes", 1},
      {&ITranslationPreferences2::IsSystemDictionaryName, u"/x.sdes/Main", 0},
      {&ITranslationPreferences2::IsSystemDictionaryName, u"sdes", 0},
      {&ITranslationPreferences2::IsTechnicalDictionaryName, u"Med.A.TDes", 1},
      {&ITranslationPreferences2::IsTechnicalDictionaryName, u"a.sdes", 0},
      {&ITranslationPreferences2::IsUserDictionaryName, u"a.qbue", 0},
      {&ITranslationPreferences2::IsUserDictionaryName, u"dir/My.QBUES", 1},
      {&ITranslationPreferences2::IsTMADictionaryName, u"a.tma", 0},
  };
  for (const auto& row : cases) {
    const ScopedBstr name(row.name);
    // Neither answer is -1, so a method that returned S_OK without writing its result would fail
    // the comparison. A negative answer is a 0 with S_OK, not an error code.
    int32_t valid = -1;
    EXPECT_EQ((preferences.Get()->*row.test)(name.Get(), &valid), S_OK);
    // The name is narrowed unit by unit for the failure message, which works because the names in
    // the table are ASCII.
    EXPECT_EQ(valid, row.valid) << std::string(row.name, row.name + std::char_traits<char16_t>::length(row.name));
  }
  ScopedVariant suffixes;
  ASSERT_EQ(preferences->get_DictionarySuffixes(suffixes.Get()), S_OK);
  EXPECT_EQ(TagArray(*suffixes.Get()), (std::vector<std::u16string>{u".qbues", u".sdes", u".tdes"}));
}

TEST(TranslationPreferences, InterfacesAnswered) {
  const auto preferences = NewPreferences();
  // Raw pointers are used so that the exact addresses can be compared. Each successful
  // QueryInterface adds a reference, which the two Release calls below give back.
  IUnknown* identity = nullptr;
  ASSERT_EQ(preferences->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
  IDispatch* dispatch = nullptr;
  ASSERT_EQ(preferences->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
  // COM takes the IUnknown pointer as the identity of an object, so the answer has to be the same
  // address every time. Here it is the one reached through the version 2 interface, and IDispatch
  // is answered from that interface too.
  EXPECT_EQ(identity, static_cast<IUnknown*>(preferences.Get()));
  EXPECT_EQ(dispatch, static_cast<IDispatch*>(preferences.Get()));
  identity->Release();
  dispatch->Release();

  for (const IID* iid : {&IID_ITranslationPreferences, &IID_ISupportErrorInfo,
                         &IID_IPersistStorage, &IID_IPersistStream}) {
    ComPtr<IUnknown> answered;
    EXPECT_EQ(QueryInterfaceInto(preferences.Get(), *iid, answered), S_OK);
  }
  // Both persistence interfaces derive from IPersist, yet asking for IPersist itself is refused,
  // so a caller has to ask for one of the two.
  ComPtr<IUnknown> persist;
  EXPECT_EQ(QueryInterfaceInto(preferences.Get(), IID_IPersist, persist), E_NOINTERFACE);
  // The null output pointer is reported even though this interface would have been refused anyway.
  EXPECT_EQ(preferences->QueryInterface(IID_IPersist, nullptr), E_POINTER);

  const auto errorInfo = As<ISupportErrorInfo>(preferences.Get(), IID_ISupportErrorInfo);
  EXPECT_EQ(errorInfo->InterfaceSupportsErrorInfo(IID_ITranslationPreferences), S_OK);
  // Rich error information is announced for the version 1 interface but not for version 2,
  // although the same object implements both.
  EXPECT_EQ(errorInfo->InterfaceSupportsErrorInfo(IID_ITranslationPreferences2), S_FALSE);
  EXPECT_EQ(errorInfo->InterfaceSupportsErrorInfo(IID_IPersistStream), S_FALSE);

  CLSID classId;
  ASSERT_EQ(As<IPersistStorage>(preferences.Get(), IID_IPersistStorage)->GetClassID(&classId),
            S_OK);
  EXPECT_EQ(classId, MakeGuid("335EACE1-D63C-47A9-8BA9-9C689988B994"));
}

TEST(TranslationPreferences, MergeTakesEveryTagOfTheOtherObject) {
  const auto preferences = NewPreferences();
  Put(preferences.Get(), u"A", u"1");
  Put(preferences.Get(), u"B", u"2");
  const auto fake = ComPtr<FakePreferences>::Adopt(
      new FakePreferences(FakePreferences::Answers::OnlyVersion1));
  // The two puts above count 2. B changes from 2 to 3 and C is new, which makes 4, while A already
  // has the same value and adds nothing. The other object wins where both have a tag.
  fake->values = {{u"B", u"3"}, {u"C", u"4"}, {u"A", u"1"}};
  ASSERT_EQ(preferences->MergeInPreferences(static_cast<ITranslationPreferences*>(fake.Get())),
            S_OK);
  EXPECT_EQ(Pairs(preferences.Get()),
            (std::map<std::u16string, std::u16string>{{u"A", u"1"}, {u"B", u"3"}, {u"C", u"4"}}));
  EXPECT_EQ(ChangeCount(preferences.Get()), 4u);

  // From another preferences object, through the older interface.
  const auto other = NewPreferences();
  Put(other.Get(), u"D", u"5");
  // The older interface takes the other object as an IUnknown, and the pairs it merges are visible
  // through the newer interface because both share one set of pairs.
  const auto version1 = As<ITranslationPreferences>(preferences.Get(), IID_ITranslationPreferences);
  ASSERT_EQ(version1->MergeInPreferences(static_cast<IUnknown*>(other.Get())), S_OK);
  EXPECT_EQ(Pairs(preferences.Get()).at(u"D"), u"5");

  const auto neither =
      ComPtr<FakePreferences>::Adopt(new FakePreferences(FakePreferences::Answers::Neither));
  // An object with neither preferences interface cannot be read, and a null object gets the same
  // E_NOINTERFACE.
  EXPECT_EQ(preferences->MergeInPreferences(static_cast<ITranslationPreferences2*>(neither.Get())),
            E_NOINTERFACE);
  EXPECT_EQ(preferences->MergeInPreferences(static_cast<IDispatch*>(nullptr)), E_NOINTERFACE);

  // The error set for tag C comes back from the merge unchanged. Validate differs in that it turns
  // the errors thrown by the openers into E_FAIL.
  fake->failures = {{u"C", E_OUTOFMEMORY}};
  EXPECT_EQ(preferences->MergeInPreferences(static_cast<ITranslationPreferences*>(fake.Get())),
            E_OUTOFMEMORY);
}

TEST(TranslationPreferences, ValidateWritesItsDefaultsAndDecodesOncePerChange) {
  // The opener captures these two by reference. They are declared before it so that they are
  // destroyed after it.
  bool fail = true;
  int openings = 0;
  ScopedDictionaryOpeners installed(DictionaryOpeners{
      [&](DecorePrefsCache&, IUnknown*, IDispatch*) {
        ++openings;
        if (fail) throw E_ACCESSDENIED;
      },
      {}});
  const auto preferences = NewPreferences();
  // The default for this tag is 1. Storing 0 first shows that validation fills in missing tags but
  // leaves a value the caller has set.
  Put(preferences.Get(), u"HandleInputEMailPrefixes", u"0");
  // The opener throws E_ACCESSDENIED and the caller sees E_FAIL. The defaults are written before
  // the dictionaries are opened, so they remain after the failure.
  EXPECT_EQ(preferences->Validate(static_cast<IDispatch*>(nullptr)), E_FAIL);
  auto pairs = Pairs(preferences.Get());
  EXPECT_EQ(pairs[u"AutomaticallyAdjustLearningValuesBasedOnUserActions"], u"1");
  EXPECT_EQ(pairs[u"HandleInputEMailPrefixes"], u"0");

  fail = false;
  // The failed call made opening 1 and left nothing remembered, so this call opens again, which is
  // opening 2. The next one finds no change since the last success and opens nothing.
  EXPECT_EQ(preferences->Validate(static_cast<IDispatch*>(nullptr)), S_OK);
  EXPECT_EQ(preferences->Validate(static_cast<IDispatch*>(nullptr)), S_OK);
  EXPECT_EQ(openings, 2);
  // Any counted change makes the next validation open the dictionaries again, which brings the
  // total to 3. Calling through version 1 uses the same remembered state.
  Put(preferences.Get(), u"HTML", u"1");
  const auto version1 = As<ITranslationPreferences>(preferences.Get(), IID_ITranslationPreferences);
  EXPECT_EQ(version1->Validate(static_cast<IUnknown*>(nullptr)), S_OK);
  EXPECT_EQ(openings, 3);
}

TEST(TranslationPreferences, ValidationFailuresAreReportedOnce) {
  // Both openers call whatever this holds at that moment, so assigning a new function changes the
  // failure without installing the openers again.
  std::function<void()> failure = [] { throw NoSystemDictionarySpecified(); };
  ScopedDictionaryOpeners installed(DictionaryOpeners{
      [&](DecorePrefsCache&, IUnknown*, IDispatch*) { failure(); },
      [&](const std::string&, IDispatch*) { failure(); }});
  const auto preferences = NewPreferences();
  const auto errors = MakeComObject<RecordingTranslationError>();
  IDispatch* errorObject = static_cast<ITranslationError*>(errors.Get());

  EXPECT_EQ(preferences->Validate(errorObject), E_FAIL);
  // This has to be an ASSERT, since the next lines index into the list and must not run when it is
  // empty.
  ASSERT_EQ(errors->reports.size(), 1u);
  EXPECT_EQ(errors->reports[0]->severity, 3);
  EXPECT_EQ(errors->reports[0]->code, 11);
  EXPECT_EQ(Pairs(preferences.Get())[u"HandleInputEMailPrefixes"], u"1");

  const auto version1 = As<ITranslationPreferences>(preferences.Get(), IID_ITranslationPreferences);
  const ScopedBstr name(u"a.tdes");
  // A bare HRESULT is reported with code 13, where the typed exception for a missing system
  // dictionary gave code 11. Both return E_FAIL, so it is the report that tells the causes apart.
  failure = [] { throw E_ACCESSDENIED; };
  EXPECT_EQ(version1->ValidateDictionary(name.Get(), static_cast<IUnknown*>(errorObject)), E_FAIL);
  ASSERT_EQ(errors->reports.size(), 2u);
  EXPECT_EQ(errors->reports[1]->code, 13);

  // A failure that was reported already is not reported again.
  failure = [] { throw E_ERROR_ALREADY_REPORTED; };
  // The call still fails with E_FAIL, but the error object keeps its two reports. Whoever throws
  // this code must have made the report already.
  EXPECT_EQ(version1->Validate(static_cast<IUnknown*>(errorObject)), E_FAIL);
  EXPECT_EQ(errors->reports.size(), 2u);
}

TEST(TranslationPreferences, ValidateDictionaryOpensTheNamedFile) {
  std::vector<std::string> opened;
  bool fail = false;
  ScopedDictionaryOpeners installed(DictionaryOpeners{
      {}, [&](const std::string& path, IDispatch*) {
        opened.push_back(path);
        if (fail) throw E_ACCESSDENIED;
      }});
  const char* previous = std::getenv(kProgramDirectoryVariable);
  // The text is copied because setenv may invalidate the pointer that getenv returned. After that
  // the old pointer serves only to tell an unset variable from an empty one.
  const std::string saved = previous == nullptr ? "" : previous;
  setenv(kProgramDirectoryVariable, "/opt/engine", 1);
  const auto preferences = NewPreferences();
  for (const char16_t* name : {u"file:///home/u/Mine.qbues", u"C:\\x\\Main.SDES", u"rel/t.tdes"}) {
    // The checks from here to the restoring code are EXPECT, because a failed ASSERT would return
    // early and leave the changed variable to later tests in the process.
    const ScopedBstr text(name);
    EXPECT_EQ(preferences->ValidateDictionary(text.Get(), static_cast<IDispatch*>(nullptr)), S_OK);
  }
  // A system dictionary name is replaced as a whole: directory and file name are dropped and a
  // fixed file in the program directory is opened. The relative name of the technical dictionary
  // reaches the opener unchanged.
  EXPECT_EQ(opened, (std::vector<std::string>{"home/u/Mine.qbues",
                                              "/opt/engine/Quenbrook E to S Dictionary.sdes",
                                              "rel/t.tdes"}));
  fail = true;
  const ScopedBstr text(u"x.tdes");
  EXPECT_EQ(preferences->ValidateDictionary(text.Get(), static_cast<IDispatch*>(nullptr)), E_FAIL);
  if (previous == nullptr) {
    unsetenv(kProgramDirectoryVariable);
  } else {
    setenv(kProgramDirectoryVariable, saved.c_str(), 1);
  }
}

TEST(TranslationPreferences, StreamLoadCountsAChangeAndFailedLoadsChangeNothing) {
  const auto preferences = NewPreferences();
  Put(preferences.Get(), u"Keep", u"me");
  const auto persist = As<IPersistStream>(preferences.Get(), IID_IPersistStream);
  // A stream built by hand that holds the HTML pair in both narrow and wide text. It lacks the
  // Keep tag, which shows later that loading replaces the pairs and does not merge them.
  const auto full = StreamOver(PreferencesStreamBytes()
                                   .Count(1).Narrow("HTML").Narrow("0")
                                   .Count(1).Count(1).Wide(u"HTML").Wide(u"0")
                                   .Bytes());
  ComPtr<IStream> stream;
  ASSERT_EQ(CreateMemoryStream(stream.Receive()), S_OK);
  // The second argument asks for the dirty mark to be cleared once the save succeeds, hence
  // S_FALSE on the next line.
  ASSERT_EQ(persist->Save(stream.Get(), 1), S_OK);
  EXPECT_EQ(persist->IsDirty(), S_FALSE);
  const std::string saved = StreamContents(stream.Get());

  // Every truncation of the saved stream: a failure leaves the object as it was.
  for (std::size_t cut = 0; cut < saved.size(); ++cut) {
    const auto target = NewPreferences();
    Put(target.Get(), u"Other", u"x");
    const auto targetPersist = As<IPersistStream>(target.Get(), IID_IPersistStream);
    targetPersist->Save(nullptr, 0);
    const HRESULT result = targetPersist->Load(StreamOver(saved.substr(0, cut)).Get());
    // A cut stream may still load, so both outcomes are allowed, but nothing in between: either
    // the old pair and the count of 1 remain, or all saved pairs are there. A load must therefore
    // read everything before it touches the object.
    if (FAILED(result)) {
      EXPECT_EQ(Pairs(target.Get()), (std::map<std::u16string, std::u16string>{{u"Other", u"x"}}));
      EXPECT_EQ(ChangeCount(target.Get()), 1u);
    } else {
      EXPECT_EQ(Pairs(target.Get()), Pairs(preferences.Get())) << cut;
      // One for the Put and one for the load. A load is one change however many pairs it brings,
      // and it leaves the object dirty.
      EXPECT_EQ(ChangeCount(target.Get()), 2u);
      EXPECT_EQ(targetPersist->IsDirty(), S_OK);
    }
  }

  const uint32_t before = ChangeCount(preferences.Get());
  ASSERT_EQ(persist->Load(full.Get()), S_OK);
  EXPECT_EQ(Pairs(preferences.Get()), (std::map<std::u16string, std::u16string>{{u"HTML", u"0"}}));
  EXPECT_EQ(ChangeCount(preferences.Get()), before + 1);
  EXPECT_EQ(persist->IsDirty(), S_OK);
  // A null stream is refused before anything is replaced, so the pair loaded above is still there.
  EXPECT_EQ(persist->Load(nullptr), STG_E_INVALIDPOINTER);
  EXPECT_EQ(Pairs(preferences.Get()).size(), 1u);
}

TEST(TranslationPreferences, SizeMaxCoversTheSavedSize) {
  const auto preferences = NewPreferences();
  const auto persist = As<IPersistStream>(preferences.Get(), IID_IPersistStream);
  uint64_t size = 0;
  ASSERT_EQ(persist->GetSizeMax(&size), S_OK);
  // A new object has almost nothing to save but reports 10240, so small contents get this figure
  // and not their real size.
  EXPECT_EQ(size, 10240u);
  for (int i = 0; i < 20; ++i) {
    // In UTF-16 each value takes 600 bytes, so twenty of them take 12000, enough to pass 10240.
    // Beyond that the reported size must match the saved bytes exactly.
    Put(preferences.Get(), u"Tag" + std::u16string(1, u'a' + i), std::u16string(300, u'\u65e5'));
  }
  ComPtr<IStream> stream;
  ASSERT_EQ(CreateMemoryStream(stream.Receive()), S_OK);
  ASSERT_EQ(persist->Save(stream.Get(), 0), S_OK);
  ASSERT_EQ(persist->GetSizeMax(&size), S_OK);
  EXPECT_EQ(size, StreamContents(stream.Get()).size());
  EXPECT_GT(size, 10240u);
  EXPECT_EQ(persist->GetSizeMax(nullptr), STG_E_INVALIDPOINTER);
}

TEST(TranslationPreferences, StorageRoundTripGoesThroughContents) {
  const auto preferences = NewPreferences();
  // This character lies outside the basic plane and takes two UTF-16 units, so the round trip also
  // covers surrogate pairs.
  Put(preferences.Get(), u"Note", u"\U0001F600");
  const auto storagePersist = As<IPersistStorage>(preferences.Get(), IID_IPersistStorage);
  ComPtr<IStorage> storage;
  ASSERT_EQ(CreateMemoryStorage(storage.Receive()), S_OK);
  // InitNew clears the dirty mark but keeps the pairs: Note was put before it and is still
  // expected in the saved stream.
  ASSERT_EQ(storagePersist->InitNew(storage.Get()), S_OK);
  EXPECT_EQ(storagePersist->IsDirty(), S_FALSE);
  Put(preferences.Get(), u"HTML", u"1");
  ASSERT_EQ(storagePersist->Save(storage.Get(), 1), S_OK);
  EXPECT_EQ(storagePersist->IsDirty(), S_FALSE);
  EXPECT_EQ(storagePersist->SaveCompleted(storage.Get()), S_OK);
  EXPECT_EQ(storagePersist->HandsOffStorage(), S_OK);

  ComPtr<IStream> contents;
  ASSERT_EQ(storage->OpenStream(u"CONTENTS", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0,
                                contents.Receive()),
            S_OK);
  EXPECT_EQ(StreamContents(contents.Get()).size(), SavedPreferencesSize({{u"HTML", u"1"},
                                                                         {u"Note", u"\U0001F600"}}));
  // The stream was opened for exclusive sharing, so it has to be released before Load can open it
  // again.
  contents.Reset();

  const auto loaded = NewPreferences();
  const auto loadedPersist = As<IPersistStorage>(loaded.Get(), IID_IPersistStorage);
  ASSERT_EQ(loadedPersist->Load(storage.Get()), S_OK);
  EXPECT_EQ(Pairs(loaded.Get()), Pairs(preferences.Get()));
  // Two pairs were loaded, but the load counts as a single change.
  EXPECT_EQ(ChangeCount(loaded.Get()), 1u);

  EXPECT_EQ(loadedPersist->InitNew(nullptr), STG_E_INVALIDPOINTER);
  EXPECT_EQ(loadedPersist->Load(static_cast<IStorage*>(nullptr)), STG_E_INVALIDPOINTER);
  EXPECT_EQ(loadedPersist->Save(static_cast<IStorage*>(nullptr), 0), STG_E_INVALIDPOINTER);
  ComPtr<IStorage> empty;
  ASSERT_EQ(CreateMemoryStorage(empty.Receive()), S_OK);
  // Without a CONTENTS stream the load fails with the error for a missing file; it does not
  // produce an empty object.
  EXPECT_EQ(loadedPersist->Load(empty.Get()), STG_E_FILENOTFOUND);
}

TEST(TranslationPreferences, ConcurrentPutsReadsAndSaves) {
  const auto preferences = NewPreferences();
  std::atomic<bool> failed{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // The thread number is captured by value because the loop variable moves on. The rest is
    // captured by reference and outlives the threads, which are joined below.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        // Seven tags shared by four threads make them collide on the same pairs again and again.
        const std::u16string tag = u"Tag" + std::u16string(1, u'a' + (i % 7));
        // Adding the thread number shifts the sequence, so at the same step the four threads do
        // four different things. Over 200 steps each thread runs every case 50 times.
        switch ((t + i) % 4) {
          case 0:
            if (FAILED(Put(preferences.Get(), tag, std::u16string(1, u'0' + t)))) failed = true;
            break;
          case 1: {
            ScopedBstr value;
            const ScopedBstr name(tag);
            const HRESULT result = preferences->get_Preference(name.Get(), value.Receive());
            // Another thread may have cleared the tag or loaded pairs without it, so an absent tag
            // is a valid answer here.
            if (result != S_OK && result != E_INVALIDARG) failed = true;
            break;
          }
          case 2: {
            ComPtr<IStream> stream;
            CreateMemoryStream(stream.Receive());
            const auto persist = As<IPersistStream>(preferences.Get(), IID_IPersistStream);
            // Saving and loading are two separate calls, so the load may bring back pairs that
            // others have changed meanwhile. Only the success of each call is checked, not the
            // resulting pairs.
            if (FAILED(persist->Save(stream.Get(), 1))) failed = true;
            if (FAILED(persist->Load(StreamOver(StreamContents(stream.Get())).Get()))) {
              failed = true;
            }
            break;
          }
          default: {
            const ScopedBstr name(tag);
            // The result is ignored because the tag may be absent already, which is reported as an
            // invalid argument.
            preferences->ClearPreference(name.Get());
            ScopedVariant tags;
            if (FAILED(preferences->get_PreferenceTags(tags.Get()))) failed = true;
          }
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_FALSE(failed);
  // The final count depends on how the threads interleave, so only a lower bound can be tested.
  EXPECT_GT(ChangeCount(preferences.Get()), 0u);
}
