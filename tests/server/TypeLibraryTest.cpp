// The type library as a client sees it: its classes, every interface identity once, and the
// dispatch ids that late-bound clients reach.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/ComObject.h"
#include "platform/DispParams.h"
#include "server/My_IDispatchImpl.h"
#include "server/TypeLibrary.h"
#include "server/typelib/ITranslationContext.h"
#include "server/typelib/ITranslationEngine.h"
#include "server/typelib/ITranslationPreferencesDispatch.h"
#include "server/typelib/ITranslationSink.h"
#include "server/typelib/TypeLibraryDescription.h"

using namespace platform;

namespace {

// Copies the views into a vector because std::span has no ==, so a test can compare a whole list
// in one check. The views still point at the library's own characters.
std::vector<std::string_view> Names(std::span<const std::string_view> names) {
  return {names.begin(), names.end()};
}

// Resolves one name straight against a table, with no object behind it. The name is taken by value
// because the lookup wants a writable char16_t*. The id is returned even when the lookup fails, so
// a caller that expects a failure passes result and checks both.
DISPID IdOf(const DispatchTable& table, std::u16string name, HRESULT* result = nullptr) {
  char16_t* names[] = {name.data()};
  DISPID id = 0;
  const HRESULT found = DispatchGetIDsOfNames(table, IID_NULL, names, 1, &id);
  if (result != nullptr) *result = found;
  return id;
}

// The same lookup through an object's own GetIDsOfNames. A failure is recorded here without
// stopping the test, and the caller still gets whatever id was written.
DISPID IdOf(IDispatch* dispatch, std::u16string name) {
  char16_t* names[] = {name.data()};
  DISPID id = 0;
  EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
  return id;
}

// An engine with its two newest interfaces, whose Translate is one member for both.
class SampleEngine final : public ComObject<SampleEngine, My_IDispatchImpl<ITranslationEngine3>,
                                            My_IDispatchImpl<ITranslationEngine2>> {
 public:
  static std::span<const InterfaceMapEntry<SampleEngine>> InterfaceMap() {
    // Both bases derive from IDispatch, so the map has to say which one answers IID_IDispatch. It
    // is the newest version, which means a client that asks for plain IDispatch finds Translate
    // under 141, not 4. The array is static because the returned span only points at it.
    static constexpr InterfaceMapEntry<SampleEngine> map[] = {
        MapInterface<SampleEngine, ITranslationEngine3>(IID_ITranslationEngine3),
        MapInterface<SampleEngine, ITranslationEngine3>(IID_IDispatch),
        MapInterface<SampleEngine, ITranslationEngine2>(IID_ITranslationEngine2),
    };
    return map;
  }

  // A log of the calls that got through, in order. Translate and put_Preferences append to it;
  // get_Preferences does not.
  std::u16string calls;
  ComPtr<IDispatch> preferences;

  // The signature is the same in both interfaces, so this single override fills the slot in each
  // of them. The answer is fixed whatever the source text, and the new string belongs to the
  // caller.
  HRESULT Translate(BSTR sourceText, BSTR* translatedText) override {
    calls += u"translate " + BstrToString(sourceText) + u";";
    *translatedText = SysAllocString(u"casa");
    return S_OK;
  }
  HRESULT get_Preferences(IDispatch** prefs) override {
    *prefs = preferences.Get();
    // The pointer handed out carries a reference of its own, which the caller must release. With
    // no preferences set the call still succeeds and gives null.
    if (*prefs != nullptr) (*prefs)->AddRef();
    return S_OK;
  }
  HRESULT put_Preferences(IDispatch* value) override {
    preferences = ComPtr<IDispatch>(value);
    calls += u"put;";
    return S_OK;
  }

  // The members from here on are not exercised by the tests. They fill the remaining slots of the
  // two interfaces and leave their out parameters untouched.
  HRESULT get_TranslationEngineSpecification(IDispatch**) override { return E_NOTIMPL; }
  HRESULT ShallowClone(IDispatch**) override { return E_NOTIMPL; }
  HRESULT get_errorInterface(IDispatch**) override { return E_NOTIMPL; }
  HRESULT put_errorInterface(IDispatch*) override { return E_NOTIMPL; }
  HRESULT GetDefaultPreferences(IDispatch**) override { return E_NOTIMPL; }
  HRESULT TranslateOneSentence(BSTR, BSTR*) override { return E_NOTIMPL; }
  HRESULT StartTranslation(IDispatch*, IDispatch*, IDispatch*, IDispatch*, IDispatch**) override {
    return E_NOTIMPL;
  }
  HRESULT get_ShortVersionString(BSTR*) override { return E_NOTIMPL; }
  HRESULT get_LongVersionString(BSTR*) override { return E_NOTIMPL; }
  HRESULT get_SourceLanguageName(BSTR*) override { return E_NOTIMPL; }
  HRESULT get_TargetLanguageName(BSTR*) override { return E_NOTIMPL; }
  // The two versions declare this member with different pointer types, so it needs a second
  // override, unlike Translate. The same goes for StartTranslation below.
  HRESULT GetDefaultPreferences(IUnknown**) override { return E_NOTIMPL; }
  HRESULT Translate1(BSTR, IUnknown*, BSTR*) override { return E_NOTIMPL; }
  HRESULT StartTranslation(IUnknown*, IUnknown*, IUnknown*, IUnknown*, IDispatch**) override {
    return E_NOTIMPL;
  }

 private:
  // Private, so outside code can neither delete an engine nor put one on the stack; its life ends
  // through its reference count.
  ~SampleEngine() override = default;
};

}  // namespace

TEST(TypeLibrary, ClassesAndTheInterfacesTheyList) {
  const std::span<const LibraryCoclass> coclasses = TypeLibraryCoclasses();
  ASSERT_EQ(coclasses.size(), 3u);
  EXPECT_EQ(coclasses[0].name, "TranslationPreferences");
  EXPECT_EQ(coclasses[1].name, "TranslationEngine");
  EXPECT_EQ(coclasses[2].name, "BogusHackToAssureInterfacesInTypeLib");

  const LibraryCoclass* engine = FindLibraryCoclass("TranslationEngine");
  ASSERT_NE(engine, nullptr);
  // The table stores a pointer to the id, so the dereference compares values, not addresses. The
  // three class ids differ only in the last digit of their first group: 0, 1 and 2.
  EXPECT_EQ(*engine->clsid, MakeGuid("335EACE0-D63C-47A9-8BA9-9C689988B994"));
  EXPECT_TRUE(engine->creatable);
  EXPECT_FALSE(engine->hidden);
  // These 18 and the 6 of the preferences class make up the 24 that the next test counts towards
  // its total of 51. Adding an interface to a class means changing both numbers.
  ASSERT_EQ(engine->interfaces.size(), 18u);
  EXPECT_EQ(engine->interfaces.front(), "ITranslationEngine3");  // the default
  EXPECT_EQ(engine->interfaces.back(), "IDictionaryBrowsingFinder");

  const LibraryCoclass* preferences = FindLibraryCoclass("TranslationPreferences");
  ASSERT_NE(preferences, nullptr);
  EXPECT_EQ(*preferences->clsid, MakeGuid("335EACE1-D63C-47A9-8BA9-9C689988B994"));
  EXPECT_TRUE(preferences->hidden);
  // Compares the order as well as the names, so moving an entry fails here too.
  EXPECT_EQ(Names(preferences->interfaces),
            (std::vector<std::string_view>{"ITranslationPreferences2", "ITranslationPreferences",
                                           "IPersistStorage", "IPersistStream",
                                           "IInternalObjectIdentification", "ICachedDecorePrefs"}));

  const LibraryCoclass* listing = FindLibraryCoclass("BogusHackToAssureInterfacesInTypeLib");
  ASSERT_NE(listing, nullptr);
  EXPECT_EQ(*listing->clsid, MakeGuid("335EACE2-D63C-47A9-8BA9-9C689988B994"));
  EXPECT_EQ(listing->interfaces.size(), 26u);
  EXPECT_EQ(listing->interfaces.front(), "IBackgroundTranslation2");
  EXPECT_TRUE(listing->help.empty());

  // Every listed interface is described by the library.
  for (const LibraryCoclass& coclass : coclasses) {
    for (std::string_view name : coclass.interfaces) {
      // A check that does not stop the test, so one run reports every name that lacks a
      // description.
      EXPECT_NE(FindLibraryInterface(name), nullptr) << coclass.name << ": " << name;
    }
  }
  EXPECT_EQ(LIBID_QBESTranslationEngineLib, MakeGuid("31EE9578-9424-48B5-8BDC-2205C72088E2"));
}

TEST(TypeLibrary, EveryInterfaceIdentityOnceWithItsOwnTable) {
  std::set<std::string> iids;
  std::set<std::string_view> names;
  auto add = [&](std::string_view name, const IID& iid) {
    // The raw bytes of the id become a string, which gives the set something it can order and
    // compare.
    std::string key(reinterpret_cast<const char*>(&iid), sizeof iid);
    EXPECT_TRUE(iids.insert(key).second) << "IID of " << name << " used twice";
    EXPECT_TRUE(names.insert(name).second) << name << " described twice";
  };
  for (const LibraryInterface& entry : TypeLibraryInterfaces()) {
    SCOPED_TRACE(std::string(entry.name));
    add(entry.name, *entry.iid);
    // Interfaces without a dispatch table, such as ICachedDecorePrefs, still had their name and id
    // checked above.
    if (entry.dispatch == nullptr) continue;
    // Catches a table attached to the wrong entry: both its id and its name must match the entry
    // that points to it.
    EXPECT_EQ(*entry.dispatch->iid, *entry.iid);
    EXPECT_EQ(entry.dispatch->interfaceName, entry.name);
    for (const DispatchMember& member : entry.dispatch->members) {
      // Each name leads back to its own id; a get and a put share one.
      const DispatchMember* found = FindDispatchMember(
          *entry.dispatch, std::u16string(member.name.begin(), member.name.end()));
      ASSERT_NE(found, nullptr) << member.name;
      // Compares ids and not entries, because looking up a property's name may give its get while
      // the loop stands on its put.
      EXPECT_EQ(found->id, member.id) << member.name;
    }
  }
  // 24 listed by the engine's and the preferences' classes, 26 by the listing class, and the
  // context interface no class lists.
  EXPECT_EQ(TypeLibraryInterfaces().size(), 51u);
  // Interfaces the engine uses outside the library share the id pattern but no id.
  add("ITranslationContext", IID_ITranslationContext);
  // Added after the loop, so that a clash with any library entry shows up.
  add("IFancyTranslationSink", IID_IFancyTranslationSink);

  const LibraryInterface* cached = FindLibraryInterface("ICachedDecorePrefs");
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ(*cached->iid, MakeGuid("D415E71D-7AFF-474B-B1AE-6E385B40B1F3"));
  EXPECT_EQ(cached->dispatch, nullptr);
  EXPECT_TRUE(cached->hidden);
  EXPECT_EQ(*FindLibraryInterface("IStringArrayTranslationContext")->iid,
            MakeGuid("D415E762-7AFF-474B-B1AE-6E385B40B1F3"));
  EXPECT_EQ(IID_ITranslationContext, MakeGuid("D415E768-7AFF-474B-B1AE-6E385B40B1F3"));
  EXPECT_EQ(IID_IFancyTranslationSink, MakeGuid("D415E73C-7AFF-474B-B1AE-6E385B40B1F3"));
}

TEST(TypeLibrary, DispatchIdsByName) {
  struct Case {
    const char* interfaceName;
    std::u16string member;
    DISPID id;
  };
  // An id has meaning only within its own interface. Translate is 141 on ITranslationEngine3 but 4
  // on ITranslationEngine2, while 121 is errorInterface on one interface and
  // GetRemoteTranslationEngine on another. A caller must therefore resolve a name on the same
  // interface it will invoke.
  const Case cases[] = {
      {"ITranslationEngine3", u"Translate", 141},
      {"ITranslationEngine3", u"TranslateOneSentence", 142},
      {"ITranslationEngine3", u"errorInterface", 121},
      {"ITranslationEngine2", u"Translate", 4},
      {"ITranslationEngine2", u"Preferences", 105},
      {"ITranslationEngine", u"SetPreferences", 2},
      {"IStringArrayTranslationContext", u"GetString", 0x60020001},
      {"IStringArrayTranslationContext", u"GetStringCount", 0x60020000},
      {"ISentenceEndFinder3", u"FindNextEnd", 202},
      {"ISentenceEndFinder", u"FindNextEnd", 201},
      {"IAlternateWord", u"GenerateAlternateWords", 1},
      {"IAlternateWord3", u"GenerateAlternateWords", 101},
      {"IAlternateWordsInfo2", u"count", 101},
      {"IAlternateWordsInfo", u"CheckWordMatches", 122},
      {"IAlternateWordsInfo2", u"CheckWordMatches", 123},
      {"IScanForUndefinedWords", u"GuessPossibleMisspellings", 602},
      {"IPOSSettingRegistry", u"AdjustPOSes", 702},
      {"IQuenbrookFileAnalyzer", u"AnalyzeFile", 1001},
      {"IBackgroundTranslation", u"SetErrorInterface", 6},
      {"ITranslationEngineSpecification", u"GetRemoteTranslationEngine", 121},
      {"IPOSSettingTranslationSource", u"ReadSentence", 801},
      {"ITranslationPreferences2", u"IsTMADictionaryName", 45},
      {"ITranslationPreferences", u"GetChangeCount", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.interfaceName);
    const LibraryInterface* entry = FindLibraryInterface(c.interfaceName);
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->dispatch, nullptr);
    EXPECT_EQ(IdOf(*entry->dispatch, c.member), c.id);
  }
  HRESULT result = S_OK;
  EXPECT_EQ(
      IdOf(DispatchTableOf(std::type_identity<ITranslationEngine3>()), u"Translate1", &result),
      DISPID_UNKNOWN);  // only the older versions have it
  EXPECT_EQ(result, DISP_E_UNKNOWNNAME);

  // The preferences property: a get and a put under one id on each version.
  for (const DispatchTable* table :
       {&DispatchTableOf(std::type_identity<ITranslationEngine3>()),
        &DispatchTableOf(std::type_identity<ITranslationEngine2>()),
        &DispatchTableOf(std::type_identity<ITranslationPreferences2>())}) {
    SCOPED_TRACE(std::string(table->interfaceName));
    // The preferences interface spells its property in the singular, the two engine versions in
    // the plural.
    const DISPID id =
        IdOf(*table, table == &DispatchTableOf(std::type_identity<ITranslationPreferences2>())
                         ? u"Preference"
                         : u"Preferences");
    // The id alone cannot tell the two entries apart; the flag picks the get or the put.
    const DispatchMember* get = FindDispatchMember(*table, id, DISPATCH_PROPERTYGET);
    const DispatchMember* put = FindDispatchMember(*table, id, DISPATCH_PROPERTYPUT);
    ASSERT_NE(get, nullptr);
    ASSERT_NE(put, nullptr);
    EXPECT_EQ(get->kind, DispatchKind::PropertyGet);
    EXPECT_EQ(put->kind, DispatchKind::PropertyPut);
  }
  EXPECT_TRUE(DispatchTableOf(std::type_identity<ITranslationContext>()).members.empty());
}

TEST(TypeLibrary, LateBoundCallsOnTheEngineInterfaces) {
  ComPtr<SampleEngine> engine = MakeComObject<SampleEngine>();
  // The cast through a version chooses which of the two IDispatch bases is used; a direct
  // conversion would be ambiguous. Both pointers borrow the reference that engine holds.
  IDispatch* newest = static_cast<ITranslationEngine3*>(engine.Get());
  IDispatch* older = static_cast<ITranslationEngine2*>(engine.Get());
  EXPECT_EQ(IdOf(newest, u"Translate"), 141);
  EXPECT_EQ(IdOf(newest, u"TranslateOneSentence"), 142);
  EXPECT_EQ(IdOf(older, u"Translate"), 4);
  char16_t unknownName[] = u"Translate2";
  char16_t* names[] = {unknownName};
  DISPID id = 0;
  EXPECT_EQ(newest->GetIDsOfNames(IID_NULL, names, 1, 0, &id), DISP_E_UNKNOWNNAME);
  // The failed lookup must overwrite the 0 set above, so a client that ignores the result does not
  // go on with a plausible id.
  EXPECT_EQ(id, DISPID_UNKNOWN);

  // Both versions reach the one Translate.
  ScopedBstr text(u"house");
  VARIANT argument;
  argument.vt = VT_BSTR;
  // The argument borrows the string, so text has to outlive both Invoke calls.
  argument.bstrVal = text.Get();
  // One argument, none of them named.
  DISPPARAMS parameters{&argument, nullptr, 1, 0};
  ScopedVariant first;
  ScopedVariant second;
  EXPECT_EQ(
      newest->Invoke(141, IID_NULL, 0, DISPATCH_METHOD, &parameters, first.Get(), nullptr, nullptr),
      S_OK);
  EXPECT_EQ(
      older->Invoke(4, IID_NULL, 0, DISPATCH_METHOD, &parameters, second.Get(), nullptr, nullptr),
      S_OK);
  EXPECT_EQ(BstrToString(first->bstrVal), u"casa");
  EXPECT_EQ(BstrToString(second->bstrVal), u"casa");
  // Id 4 on the newest interface is no member.
  EXPECT_EQ(newest->Invoke(4, IID_NULL, 0, DISPATCH_METHOD, &parameters, nullptr, nullptr, nullptr),
            DISP_E_MEMBERNOTFOUND);

  // The preferences put and get share 120.
  VARIANT value;
  value.vt = VT_DISPATCH;
  // Using the engine's own older interface as the value saves a second object, but makes the
  // engine hold a reference to itself until the member is cleared.
  value.pdispVal = older;
  // Automation requires the new value of a property put to be passed as a named argument with this
  // id, hence the counts of one argument and one named.
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS put{&value, &named, 1, 1};
  EXPECT_EQ(newest->Invoke(120, IID_NULL, 0, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr, nullptr),
            S_OK);
  ScopedVariant read;
  DISPPARAMS none;
  EXPECT_EQ(
      newest->Invoke(120, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, read.Get(), nullptr, nullptr),
      S_OK);
  EXPECT_EQ(read->vt, VT_DISPATCH);
  // The same pointer comes back, not merely another interface of the same object.
  EXPECT_EQ(read->pdispVal, older);
  // Two translations and one put: the refused call with id 4 never reached Translate, or there
  // would be a third entry.
  EXPECT_EQ(engine->calls, u"translate house;translate house;put;");
  engine->preferences = ComPtr<IDispatch>();  // the object held itself
}
