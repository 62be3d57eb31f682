// The identities and dispatch tables of the interfaces the browsing objects serve or call, and
// late binding through them.
#include "server/IDictionaryBrowsing.h"
#include "server/IDictionaryBrowsingSchema.h"
#include "server/IDictionaryLookupResultEntry.h"
#include "server/IInternalObjectIdentification.h"
#include "server/ISimpleTranslationProgress.h"
#include "server/ITranslationError.h"
#include "server/IUDValidationErrorDetails.h"
#include "server/InterfaceIdentity.h"
#include "server/My_IDispatchImpl.h"

#include "platform/ComObject.h"
#include "platform/DispParams.h"

#include "support/FakeValidationErrorDetails.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;

namespace {

// Compares interface ids and dispatch tables with values written out by hand, then makes
// late-bound calls through them. One table-driven test walks the identities and looks up every
// member of each dispatch table by name. The others ask live objects for ids and invoke members by
// number, with SampleBrowsing logging the calls that reach it. Because several of its interfaces
// have an IDispatch of their own, a test must first choose the side it talks to: the same id can
// mean different members on different sides.
struct Identity {
  // Held by reference, so the id it refers to must outlive this record.
  const IID& iid;
  const DispatchTable* table;  // null for an interface without an IDispatch side
  const char* name;
  // Written out by hand in the test, so a changed id in the interface headers shows up as a
  // difference.
  GUID expected;
};

// Takes the id and the table from the interface type itself, so one row cannot mix two interfaces
// by mistake; only the name and the expected id are typed in.
template <class Interface>
Identity Dual(const char* name, GUID expected) {
  return {InterfaceIdFor<Interface>(), &DispatchTableOf(std::type_identity<Interface>()), name,
          expected};
}

// The name is taken by value because GetIDsOfNames wants pointers to writable characters. The id
// starts at 0, so a DISPID_UNKNOWN in the result was written by the call and is not a leftover.
DISPID IdOf(IDispatch* dispatch, std::u16string name, HRESULT* result = nullptr) {
  char16_t* names[] = {name.data()};
  DISPID id = 0;
  const HRESULT found = dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
  if (result != nullptr) *result = found;
  return id;
}

// A browsing object with three of the interfaces, two of which use dispatch id 501 each for a
// member of its own.
class SampleBrowsing final
    : public ComObject<SampleBrowsing, My_IDispatchImpl<IDictionaryBrowsing_Lookup>,
                       My_IDispatchImpl<IDictionaryBrowsing_Learning>,
                       My_IDispatchImpl<IDictionaryBrowsing_DictionaryWatcher>> {
 public:
  // The object has three IDispatch bases, so a query for IID_IDispatch needs one fixed answer: the
  // Lookup side gives it, and also answers for the common IDictionaryBrowsing. The other two sides
  // are reached only by their own ids.
  static std::span<const InterfaceMapEntry<SampleBrowsing>> InterfaceMap() {
    static constexpr InterfaceMapEntry<SampleBrowsing> map[] = {
        MapInterface<SampleBrowsing, IDictionaryBrowsing_Lookup>(IID_IDictionaryBrowsing_Lookup),
        MapInterface<SampleBrowsing, IDictionaryBrowsing_Lookup>(IID_IDispatch),
        MapInterface<SampleBrowsing, IDictionaryBrowsing_Lookup>(IID_IDictionaryBrowsing),
        MapInterface<SampleBrowsing, IDictionaryBrowsing_Learning>(
            IID_IDictionaryBrowsing_Learning),
        MapInterface<SampleBrowsing, IDictionaryBrowsing_DictionaryWatcher>(
            IID_IDictionaryBrowsing_DictionaryWatcher),
    };
    return map;
  }

  // A log of the members that were reached, in order, each entry ending in a semicolon. Members
  // that return E_NOTIMPL leave no trace in it.
  std::u16string calls;

  // This one override serves the member in each of the interfaces that inherit it.
  HRESULT get_TranslationPreferencesObject(IDispatch** prefs) override {
    *prefs = nullptr;
    calls += u"prefs;";
    return S_OK;
  }
  HRESULT get_DictionaryBrowsingSchema(IDispatch** schema) override {
    *schema = nullptr;
    return E_NOTIMPL;
  }
  HRESULT get_SupportedLookupOns(VARIANT*) override { return E_NOTIMPL; }
  HRESULT get_SupportedLookupModes(VARIANT*) override { return E_NOTIMPL; }
  HRESULT get_SupportedLookupPOSes(VARIANT*) override { return E_NOTIMPL; }
  // Logs the first two arguments only; they are enough to show that the reversed argument array
  // was put back in order.
  HRESULT Lookup(BSTR text, BSTR lookupOn, BSTR, BSTR, IDispatch*) override {
    calls += u"lookup " + BstrToString(text) + u" " + BstrToString(lookupOn) + u";";
    return S_OK;
  }
  HRESULT get_ResetAllWeightsAvailable(BSTR, int32_t* available) override {
    *available = 1;
    calls += u"available;";
    return S_OK;
  }
  HRESULT ResetAllWeights(BSTR) override { return E_NOTIMPL; }
  HRESULT AddDictionaryWatcher(IDispatch*) override {
    calls += u"watch;";
    return S_OK;
  }
  HRESULT RemoveDictionaryWatcher(IDispatch*) override { return E_NOTIMPL; }

 private:
  // Private, so the object cannot live on the stack or be deleted from outside; its lifetime is
  // left to reference counting.
  ~SampleBrowsing() override = default;
};

// A direct conversion of the object to IDispatch would be ambiguous, as it has one under each
// interface. Going through Interface picks the side whose table answers the call.
template <class Interface>
IDispatch* Side(SampleBrowsing* object) {
  return static_cast<Interface*>(object);
}

}  // namespace

TEST(InterfaceTables, EveryInterfaceIdentity) {
  const Identity identities[] = {
      Dual<IDictionaryBrowsing>("IDictionaryBrowsing",
                                MakeGuid("D415E723-7AFF-474B-B1AE-6E385B40B1F3")),
      Dual<IDictionaryBrowsing_Lookup>("IDictionaryBrowsing_Lookup",
                                       MakeGuid("D415E72C-7AFF-474B-B1AE-6E385B40B1F3")),
      Dual<IDictionaryBrowsing_EntryDetailsView>("IDictionaryBrowsing_EntryDetailsView",
                                                 MakeGuid("D415E727-7AFF-474B-B1AE-6E385B40B1F3")),
      Dual<IDictionaryBrowsing_DictionaryInfo>("IDictionaryBrowsing_DictionaryInfo",
                                               MakeGuid("D415E724-7AFF-474B-B1AE-6E385B40B1F3")),
      Dual<IDictionaryBrowsing_InflectionHelper>("IDictionaryBrowsing_InflectionHelper",
                                                 MakeGuid("D415E729-7AFF-474B-B1AE-6E385B40B1F3")),
      Dual<IDictionaryBrowsing_Learning>("IDictionaryBrowsing_Learning",
                                         MakeGuid("D415E72B-7AFF-474B-B1AE-6E385B40B1F3")),
      Dual<IDictionaryBrowsing_UDEditing>("IDictionaryBrowsing_UDEditing",
                                          MakeGuid("D415E72D-7AFF-474B-B1AE-6E385B40B1F3")),
      Dual<IDictionaryBrowsing_ExportImport>("IDictionaryBrowsing_ExportImport",
                                             MakeGuid("D415E728-7AFF-474B-B1AE-6E385B40B1F3")),
      Dual<IDictionaryBrowsing_DictionaryWatcher>(
          "IDictionaryBrowsing_DictionaryWatcher",
          MakeGuid("D415E725-7AFF-474B-B1AE-6E385B40B1F3")),
      Dual<IDictionaryBrowsingSchema>("IDictionaryBrowsingSchema",
                                      MakeGuid("D415E734-7AFF-474B-B1AE-6E385B40B1F3")),
      Dual<IDictionaryLookupResultEntry>("IDictionaryLookupResultEntry",
                                         MakeGuid("D415E736-7AFF-474B-B1AE-6E385B40B1F3")),
      Dual<IDictionaryLookupResultEntry_LearningData>(
          "IDictionaryLookupResultEntry_LearningData",
          MakeGuid("D415E737-7AFF-474B-B1AE-6E385B40B1F3")),
      Dual<IDictionaryLookupResultEntry_UDEntry>("IDictionaryLookupResultEntry_UDEntry",
                                                 MakeGuid("D415E738-7AFF-474B-B1AE-6E385B40B1F3")),
      Dual<IDictionaryLookupResultEntry_UDEntry_ES>(
          "IDictionaryLookupResultEntry_UDEntry_ES",
          MakeGuid("D415E73A-7AFF-474B-B1AE-6E385B40B1F3")),
      Dual<IUDValidationErrorDetails>("IUDValidationErrorDetails",
                                      MakeGuid("D415E77C-7AFF-474B-B1AE-6E385B40B1F3")),
      Dual<ITranslationError>("ITranslationError",
                              MakeGuid("D415E771-7AFF-474B-B1AE-6E385B40B1F3")),
      Dual<ISimpleTranslationProgress>("ISimpleTranslationProgress",
                                       MakeGuid("D415E761-7AFF-474B-B1AE-6E385B40B1F3")),
      {InterfaceIdFor<IInternalObjectIdentification>(), nullptr, "IInternalObjectIdentification",
       MakeGuid("D415E748-7AFF-474B-B1AE-6E385B40B1F3")},
  };
  for (const Identity& identity : identities) {
    SCOPED_TRACE(identity.name);
    EXPECT_EQ(identity.iid, identity.expected);
    // This row has an id but no table, so its checks end with the id.
    if (identity.table == nullptr) continue;
    EXPECT_EQ(*identity.table->iid, identity.expected);
    EXPECT_EQ(identity.table->interfaceName, identity.name);
    for (const DispatchMember& member : identity.table->members) {
      // Each name leads back to its own id (a get and a put share one).
      const DispatchMember* found =
          FindDispatchMember(*identity.table, std::u16string(member.name.begin(), member.name.end()));
      // Fatal, because the next line reads through the pointer.
      ASSERT_NE(found, nullptr) << member.name;
      EXPECT_EQ(found->id, member.id) << member.name;
    }
  }
}

TEST(InterfaceTables, NamesOfTheBrowsingInterfaces) {
  ComPtr<SampleBrowsing> browsing = MakeComObject<SampleBrowsing>();
  IDispatch* lookup = Side<IDictionaryBrowsing_Lookup>(browsing.Get());
  // 0xd3 is 211, the number by which the late-bound Lookup call is made in the next test.
  EXPECT_EQ(IdOf(lookup, u"Lookup"), 0xd3);
  EXPECT_EQ(IdOf(lookup, u"TranslationPreferencesObject"), 0x65);  // from the base interface
  // The same member in lower case: the lookup ignores case.
  EXPECT_EQ(IdOf(lookup, u"translationpreferencesobject"), 0x65);
  EXPECT_EQ(IdOf(lookup, u"SupportedLookupOns"), 201);
  HRESULT result = S_OK;
  // The object does implement ResetAllWeights, but on its Learning side. Each side knows only the
  // names of its own interface and of that interface's bases.
  EXPECT_EQ(IdOf(lookup, u"ResetAllWeights", &result), DISPID_UNKNOWN);  // another interface's
  EXPECT_EQ(result, DISP_E_UNKNOWNNAME);
  EXPECT_EQ(IdOf(lookup, u"NoSuchMember", &result), DISPID_UNKNOWN);
  EXPECT_EQ(result, DISP_E_UNKNOWNNAME);

  // Both sides give 501 to a member of their own, so an id means nothing without the interface it
  // was asked from.
  EXPECT_EQ(IdOf(Side<IDictionaryBrowsing_Learning>(browsing.Get()), u"ResetAllWeightsAvailable"),
            501);
  EXPECT_EQ(
      IdOf(Side<IDictionaryBrowsing_DictionaryWatcher>(browsing.Get()), u"AddDictionaryWatcher"),
      501);

  // Looked up in the table directly, without an object: a derived interface's table must also hold
  // the members it inherits, under their inherited ids.
  const DispatchTable& spanish =
      DispatchTableOf(std::type_identity<IDictionaryLookupResultEntry_UDEntry_ES>());
  ASSERT_NE(FindDispatchMember(spanish, u"Clone"), nullptr);  // inherited
  EXPECT_EQ(FindDispatchMember(spanish, u"Clone")->id, 1001);
  EXPECT_EQ(FindDispatchMember(spanish, u"AdjectivePlacement")->id, 902);

  ComPtr<FakeValidationErrorDetails> details = MakeComObject<FakeValidationErrorDetails>();
  EXPECT_EQ(IdOf(static_cast<IUDValidationErrorDetails*>(details.Get()), u"MiscData"), 0xD);
}

TEST(InterfaceTables, LateBoundCallsReachTheRightInterface) {
  ComPtr<SampleBrowsing> browsing = MakeComObject<SampleBrowsing>();
  ScopedBstr text(u"house");
  ScopedBstr on(u"Source");
  // Arguments stand in reverse: [4] is the text, [3] what to look up on, [2] and [1] are null
  // strings and [0] is a null object. The strings are only borrowed from text and on, which free
  // them, so these VARIANTs must not be cleared.
  VARIANT arguments[5];  // last first
  arguments[0].vt = VT_DISPATCH;
  arguments[0].pdispVal = nullptr;
  for (int i = 1; i <= 2; ++i) {
    arguments[i].vt = VT_BSTR;
    arguments[i].bstrVal = nullptr;
  }
  arguments[3].vt = VT_BSTR;
  arguments[3].bstrVal = on.Get();
  arguments[4].vt = VT_BSTR;
  arguments[4].bstrVal = text.Get();
  DISPPARAMS parameters{arguments, nullptr, 5, 0};
  IDispatch* lookup = Side<IDictionaryBrowsing_Lookup>(browsing.Get());
  EXPECT_EQ(lookup->Invoke(211, IID_NULL, 0, DISPATCH_METHOD, &parameters, nullptr, nullptr,
                           nullptr),
            S_OK);
  // Same array with a count of 4, which leaves out arguments[4], the text. The call must be
  // refused before Lookup runs, and the log at the end holds only one lookup.
  DISPPARAMS tooFew{arguments, nullptr, 4, 0};
  EXPECT_EQ(
      lookup->Invoke(211, IID_NULL, 0, DISPATCH_METHOD, &tooFew, nullptr, nullptr, nullptr),
      DISP_E_BADPARAMCOUNT);

  // Dispatch id 501 is a property on one interface and a method on the other.
  ScopedVariant available;
  // A property may take an argument: this passes arguments[3] alone, as the one string
  // get_ResetAllWeightsAvailable expects. Its int32_t output becomes the VT_I4 result.
  DISPPARAMS name{&arguments[3], nullptr, 1, 0};
  EXPECT_EQ(Side<IDictionaryBrowsing_Learning>(browsing.Get())
                ->Invoke(501, IID_NULL, 0, DISPATCH_PROPERTYGET, &name, available.Get(), nullptr,
                         nullptr),
            S_OK);
  EXPECT_EQ(available->vt, VT_I4);
  // The same id 501, now on the watcher side and called as a method with the null object as its
  // single argument.
  DISPPARAMS watcher{&arguments[0], nullptr, 1, 0};
  EXPECT_EQ(Side<IDictionaryBrowsing_DictionaryWatcher>(browsing.Get())
                ->Invoke(501, IID_NULL, 0, DISPATCH_METHOD, &watcher, nullptr, nullptr, nullptr),
            S_OK);
  // Here the four arguments are too many, since the property takes none; the error is the same as
  // for too few.
  EXPECT_EQ(Side<IDictionaryBrowsing_Learning>(browsing.Get())
                ->Invoke(0x65, IID_NULL, 0, DISPATCH_PROPERTYGET, &tooFew, nullptr, nullptr,
                         nullptr),
            DISP_E_BADPARAMCOUNT);
  // Exactly three entries in call order: the two refused calls added nothing, and each 501 reached
  // its own member.
  EXPECT_EQ(browsing->calls, u"lookup house Source;available;watch;");
}

TEST(InterfaceTables, ValidationDetailsByLateBinding) {
  ComPtr<FakeValidationErrorDetails> details = MakeComObject<FakeValidationErrorDetails>();
  // A plain pointer that owns the reference QueryInterface added, so it has to be released at the
  // end.
  IDispatch* dispatch = nullptr;
  ASSERT_EQ(details->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
  ScopedBstr text(u"misc");
  VARIANT value;
  value.vt = VT_BSTR;
  value.bstrVal = text.Get();
  // In a property put the new value is passed as a named argument with the id DISPID_PROPERTYPUT,
  // hence one argument and one named argument in the record below.
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS put{&value, &named, 1, 1};
  EXPECT_EQ(dispatch->Invoke(0xD, IID_NULL, 0, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr,
                             nullptr),
            S_OK);
  EXPECT_EQ(details->miscData, u"misc");
  ScopedVariant read;
  DISPPARAMS none;
  // Some callers cannot tell a property read from a method call and set both flags; the read must
  // still reach the getter.
  EXPECT_EQ(dispatch->Invoke(0xD, IID_NULL, 0, DISPATCH_PROPERTYGET | DISPATCH_METHOD, &none,
                             read.Get(), nullptr, nullptr),
            S_OK);
  EXPECT_EQ(BstrToString(read->bstrVal), u"misc");
  dispatch->Release();
}
