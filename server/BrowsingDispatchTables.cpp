// Names and dispatch ids of the dictionary-browsing interfaces and the browsing schema.
#include "server/IDictionaryBrowsing.h"
#include "server/IDictionaryBrowsingSchema.h"

#include "platform/DispatchMember.h"

using namespace platform;

namespace {

using Browsing = IDictionaryBrowsing;

// These ids, 101 and 102, are used by none of the derived interfaces' own lists below. Keep it so,
// because each derived table also leads to this list through its base pointer.
constexpr DispatchMember kBrowsing[] = {
    DispPropertyGet<&Browsing::get_TranslationPreferencesObject>("TranslationPreferencesObject",
                                                                 101),
    DispPropertyGet<&Browsing::get_DictionaryBrowsingSchema>("DictionaryBrowsingSchema", 102),
};
// The last field is the base table, null here because the chain ends at this one. It stands at
// namespace scope, before DerivedFromBrowsing, because that function stores its address.
constexpr DispatchTable kBrowsingTable{&IID_IDictionaryBrowsing, "IDictionaryBrowsing",
                                       kBrowsing, nullptr};

using Lookup = IDictionaryBrowsing_Lookup;
// In &Lookup::Lookup the left name is the alias for the interface and the right one is its method.
// The ids need not be contiguous: the properties take 201 to 203 and the method 211.
constexpr DispatchMember kLookup[] = {
    DispPropertyGet<&Lookup::get_SupportedLookupOns>("SupportedLookupOns", 201),
    DispPropertyGet<&Lookup::get_SupportedLookupModes>("SupportedLookupModes", 202),
    DispPropertyGet<&Lookup::get_SupportedLookupPOSes>("SupportedLookupPOSes", 203),
    DispMethod<&Lookup::Lookup>("Lookup", 211),
};

using DetailsView = IDictionaryBrowsing_EntryDetailsView;
constexpr DispatchMember kDetailsView[] = {
    DispPropertyGet<&DetailsView::get_EditorProgID>("EditorProgID", 601),
};

using Info = IDictionaryBrowsing_DictionaryInfo;
// The ids 701 to 703 are this interface's own; 101 and 102 come from the base table, so they are
// not repeated in the list.
constexpr DispatchMember kInfo[] = {
    DispPropertyGet<&Info::get_NumberOfEntries>("NumberOfEntries", 701),
    DispPropertyGet<&Info::get_FileSize>("FileSize", 702),
    DispPropertyGet<&Info::get_Modifiable>("Modifiable", 703),
};

using InflectionHelper = IDictionaryBrowsing_InflectionHelper;
// Ids are unique only within one interface and its base: 801 is CreateInflection here but Export
// in kExportImport. An id therefore has to be resolved against the table of the interface it was
// meant for.
constexpr DispatchMember kInflectionHelper[] = {
    DispMethodWithResult<&InflectionHelper::CreateInflection>("CreateInflection", 801),
    DispMethod<&InflectionHelper::POSGuess>("POSGuess", 802),
};

using Learning = IDictionaryBrowsing_Learning;
// 501 and 502 mean other members in kWatcher, so the two lists must stay in separate tables.
constexpr DispatchMember kLearning[] = {
    DispPropertyGet<&Learning::get_ResetAllWeightsAvailable>("ResetAllWeightsAvailable", 501),
    DispMethod<&Learning::ResetAllWeights>("ResetAllWeights", 502),
};

using Editing = IDictionaryBrowsing_UDEditing;
// NewEntry alone is entered in the with-result form; the other three use plain DispMethod. The ids
// run from 411 to 414.
constexpr DispatchMember kEditing[] = {
    DispMethod<&Editing::CreateNewUserDictionary>("CreateNewUserDictionary", 411),
    DispMethodWithResult<&Editing::NewEntry>("NewEntry", 412),
    DispMethod<&Editing::ValidateEntry>("ValidateEntry", 413),
    DispMethod<&Editing::UpdateEntry>("UpdateEntry", 414),
};

using ExportImport = IDictionaryBrowsing_ExportImport;
// Mixes two methods and a property in one id range, 801 to 803. The first two ids also occur in
// kInflectionHelper, under other names.
constexpr DispatchMember kExportImport[] = {
    DispMethodWithResult<&ExportImport::Export>("Export", 801),
    DispMethod<&ExportImport::Import>("Import", 802),
    DispPropertyGet<&ExportImport::get_FileSuffix>("FileSuffix", 803),
};

using Watcher = IDictionaryBrowsing_DictionaryWatcher;
constexpr DispatchMember kWatcher[] = {
    DispMethod<&Watcher::AddDictionaryWatcher>("AddDictionaryWatcher", 501),
    DispMethod<&Watcher::RemoveDictionaryWatcher>("RemoveDictionaryWatcher", 502),
};

using Schema = IDictionaryBrowsingSchema;
// The ids run from 201 to 210 without a gap. 201 to 203 also occur in kLookup, which causes no
// clash because neither table is the other's base.
constexpr DispatchMember kSchema[] = {
    DispPropertyGet<&Schema::get_SourceLanguage>("SourceLanguage", 201),
    DispPropertyGet<&Schema::get_TranslationLanguage>("TranslationLanguage", 202),
    DispPropertyGet<&Schema::get_SourcePOSVector>("SourcePOSVector", 203),
    DispPropertyGet<&Schema::get_SourceInflectionNames>("SourceInflectionNames", 204),
    DispPropertyGet<&Schema::get_SourceInflectionNamePreferredShown>(
        "SourceInflectionNamePreferredShown", 205),
    DispPropertyGet<&Schema::get_TranslationPOSVector>("TranslationPOSVector", 206),
    DispPropertyGet<&Schema::get_TranslationInflectionNames>("TranslationInflectionNames", 207),
    DispPropertyGet<&Schema::get_TranslationInflectionNamePreferredShown>(
        "TranslationInflectionNamePreferredShown", 208),
    DispPropertyGet<&Schema::get_SemanticSlotNames>("SemanticSlotNames", 209),
    DispPropertyGet<&Schema::get_SemanticAtomNames>("SemanticAtomNames", 210),
};

// The eight interfaces derived from IDictionaryBrowsing answer its two members too.
constexpr DispatchTable DerivedFromBrowsing(const IID& iid, std::string_view name,
                                            std::span<const DispatchMember> members) {
  // For IDictionaryBrowsing_Lookup this gives a table whose own list holds 201 to 203 and 211,
  // with 101 and 102 reached through the base pointer. It keeps the address of iid, so iid must
  // outlive the table; the constexpr tables below enforce this, since a constant may point only to
  // static storage.
  return DispatchTable{&iid, name, members, &kBrowsingTable};
}

}  // namespace

// The type_identity argument is an empty tag that selects the overload at compile time, so a
// caller needs the interface type but no object of it. A new interface needs its own overload.
const DispatchTable& DispatchTableOf(std::type_identity<IDictionaryBrowsing>) {
  return kBrowsingTable;
}
const DispatchTable& DispatchTableOf(std::type_identity<IDictionaryBrowsing_Lookup>) {
  // Static because a reference to it is returned, and constexpr so that it is built at compile
  // time, with no initialization on the first call. The other overloads follow the same pattern.
  static constexpr DispatchTable table =
      DerivedFromBrowsing(IID_IDictionaryBrowsing_Lookup, "IDictionaryBrowsing_Lookup", kLookup);
  return table;
}
const DispatchTable& DispatchTableOf(std::type_identity<IDictionaryBrowsing_EntryDetailsView>) {
  static constexpr DispatchTable table = DerivedFromBrowsing(
      IID_IDictionaryBrowsing_EntryDetailsView, "IDictionaryBrowsing_EntryDetailsView",
      kDetailsView);
  return table;
}
const DispatchTable& DispatchTableOf(std::type_identity<IDictionaryBrowsing_DictionaryInfo>) {
  static constexpr DispatchTable table = DerivedFromBrowsing(
      IID_IDictionaryBrowsing_DictionaryInfo, "IDictionaryBrowsing_DictionaryInfo", kInfo);
  return table;
}
// Returns the table in which 801 and 802 are CreateInflection and POSGuess; the ExportImport
// overload returns the one in which they are Export and Import.
const DispatchTable& DispatchTableOf(std::type_identity<IDictionaryBrowsing_InflectionHelper>) {
  static constexpr DispatchTable table = DerivedFromBrowsing(
      IID_IDictionaryBrowsing_InflectionHelper, "IDictionaryBrowsing_InflectionHelper",
      kInflectionHelper);
  return table;
}
const DispatchTable& DispatchTableOf(std::type_identity<IDictionaryBrowsing_Learning>) {
  static constexpr DispatchTable table = DerivedFromBrowsing(
      IID_IDictionaryBrowsing_Learning, "IDictionaryBrowsing_Learning", kLearning);
  return table;
}
const DispatchTable& DispatchTableOf(std::type_identity<IDictionaryBrowsing_UDEditing>) {
  static constexpr DispatchTable table = DerivedFromBrowsing(
      IID_IDictionaryBrowsing_UDEditing, "IDictionaryBrowsing_UDEditing", kEditing);
  return table;
}
const DispatchTable& DispatchTableOf(std::type_identity<IDictionaryBrowsing_ExportImport>) {
  static constexpr DispatchTable table = DerivedFromBrowsing(
      IID_IDictionaryBrowsing_ExportImport, "IDictionaryBrowsing_ExportImport", kExportImport);
  return table;
}
// The name given here is the full interface name, while the member names in kWatcher are bare. The
// ids 501 and 502 are found in the own list, 101 and 102 only through the base.
const DispatchTable& DispatchTableOf(std::type_identity<IDictionaryBrowsing_DictionaryWatcher>) {
  static constexpr DispatchTable table = DerivedFromBrowsing(
      IID_IDictionaryBrowsing_DictionaryWatcher, "IDictionaryBrowsing_DictionaryWatcher",
      kWatcher);
  return table;
}
// Built directly rather than with DerivedFromBrowsing: the base is null, so the browsing ids 101
// and 102 are not part of this table.
const DispatchTable& DispatchTableOf(std::type_identity<IDictionaryBrowsingSchema>) {
  static constexpr DispatchTable table{&IID_IDictionaryBrowsingSchema,
                                       "IDictionaryBrowsingSchema", kSchema, nullptr};
  return table;
}
