// The dictionary-browsing object's interfaces: the base with the preferences and schema, and the
// eight interfaces derived from it for lookup, details view, information, inflection help,
// learning, user-dictionary editing, export and import, and change watchers.
#pragma once

#include "platform/Bstr.h"
#include "platform/Com.h"
#include "platform/DispatchTable.h"
#include "platform/Variant.h"

#include <cstdint>
#include <type_traits>

// Declares a COM contract in which eight interfaces each derive directly from one dispatch base,
// so a client holding any of them can also call the base's two getters. InterfaceIdOf maps an
// interface type to its IID and DispatchTableOf maps it to its table of names and ids; both are
// chosen at compile time by a std::type_identity tag. Results come back through out parameters or
// through callback objects. The IIDs differ only in the last digit of their first group, and
// clients ask for interfaces by them, so a changed digit breaks existing clients.
inline constexpr platform::IID IID_IDictionaryBrowsing =
    platform::MakeGuid("D415E723-7AFF-474B-B1AE-6E385B40B1F3");
inline constexpr platform::IID IID_IDictionaryBrowsing_Lookup =
    platform::MakeGuid("D415E72C-7AFF-474B-B1AE-6E385B40B1F3");
inline constexpr platform::IID IID_IDictionaryBrowsing_EntryDetailsView =
    platform::MakeGuid("D415E727-7AFF-474B-B1AE-6E385B40B1F3");
inline constexpr platform::IID IID_IDictionaryBrowsing_DictionaryInfo =
    platform::MakeGuid("D415E724-7AFF-474B-B1AE-6E385B40B1F3");
inline constexpr platform::IID IID_IDictionaryBrowsing_InflectionHelper =
    platform::MakeGuid("D415E729-7AFF-474B-B1AE-6E385B40B1F3");
inline constexpr platform::IID IID_IDictionaryBrowsing_Learning =
    platform::MakeGuid("D415E72B-7AFF-474B-B1AE-6E385B40B1F3");
inline constexpr platform::IID IID_IDictionaryBrowsing_UDEditing =
    platform::MakeGuid("D415E72D-7AFF-474B-B1AE-6E385B40B1F3");
inline constexpr platform::IID IID_IDictionaryBrowsing_ExportImport =
    platform::MakeGuid("D415E728-7AFF-474B-B1AE-6E385B40B1F3");
inline constexpr platform::IID IID_IDictionaryBrowsing_DictionaryWatcher =
    platform::MakeGuid("D415E725-7AFF-474B-B1AE-6E385B40B1F3");

// Members in virtual-table order. Callback objects (lookup results, change watchers) travel as
// IDispatch.
struct IDictionaryBrowsing : platform::IDispatch {
  // By COM convention the caller owns the reference it receives and must release it. These two
  // methods come before the derived interfaces' own, so adding a method here would move the later
  // slots in all eight.
  virtual platform::HRESULT get_TranslationPreferencesObject(platform::IDispatch** transPrefs) = 0;
  virtual platform::HRESULT get_DictionaryBrowsingSchema(platform::IDispatch** schema) = 0;

protected:
  // Protected and not virtual: code cannot delete an object through this pointer and has to use
  // Release, and the destructor takes no slot in the virtual table.
  ~IDictionaryBrowsing() = default;
};

// The base is inherited without virtual, so a class that implements several of these interfaces
// contains several IDictionaryBrowsing parts. Converting such an object to the base must go
// through one chosen interface, or the compiler reports an ambiguity.
struct IDictionaryBrowsing_Lookup : IDictionaryBrowsing {
  virtual platform::HRESULT get_SupportedLookupOns(platform::VARIANT* lookupOns) = 0;
  virtual platform::HRESULT get_SupportedLookupModes(platform::VARIANT* lookupModes) = 0;
  virtual platform::HRESULT get_SupportedLookupPOSes(platform::VARIANT* lookupPOSes) = 0;
  // There is no out parameter for the matches; they reach the client through the callback object.
  virtual platform::HRESULT Lookup(platform::BSTR text, platform::BSTR lookupOn,
                                   platform::BSTR lookupMode, platform::BSTR lookupPOS,
                                   platform::IDispatch* lookupResultCallback) = 0;

protected:
  ~IDictionaryBrowsing_Lookup() = default;
};

struct IDictionaryBrowsing_EntryDetailsView : IDictionaryBrowsing {
  // By COM convention the caller frees a BSTR received through an out parameter, here and in the
  // methods below.
  virtual platform::HRESULT get_EditorProgID(platform::BSTR* progID) = 0;

protected:
  ~IDictionaryBrowsing_EntryDetailsView() = default;
};

struct IDictionaryBrowsing_DictionaryInfo : IDictionaryBrowsing {
  // The dictionary is passed by name on each call, so the interface itself has no notion of a
  // current dictionary.
  virtual platform::HRESULT get_NumberOfEntries(platform::BSTR dictionaryName,
                                                uint32_t* nEntries) = 0;
  // In bytes.
  virtual platform::HRESULT get_FileSize(platform::BSTR dictionaryName, uint32_t* fileSize) = 0;
  // The answer is a 32-bit integer and not a C++ bool, whose size is not fixed across compilers.
  virtual platform::HRESULT get_Modifiable(platform::BSTR dictionaryName, int32_t* modifyable) = 0;

protected:
  ~IDictionaryBrowsing_DictionaryInfo() = default;
};

struct IDictionaryBrowsing_InflectionHelper : IDictionaryBrowsing {
  virtual platform::HRESULT CreateInflection(platform::BSTR originalWord, platform::BSTR inflection,
                                             platform::BSTR* inflected) = 0;
  // Gives two results, so both are out parameters and the return value stays free for the HRESULT.
  virtual platform::HRESULT POSGuess(platform::BSTR originalWord, platform::BSTR* guessedPOS,
                                     platform::BSTR* guessedBaseForm) = 0;

protected:
  ~IDictionaryBrowsing_InflectionHelper() = default;
};

struct IDictionaryBrowsing_Learning : IDictionaryBrowsing {
  // Reports through the out parameter, so a "no" is distinct from a failed call, which shows in
  // the HRESULT.
  virtual platform::HRESULT get_ResetAllWeightsAvailable(platform::BSTR dictName,
                                                         int32_t* available) = 0;
  virtual platform::HRESULT ResetAllWeights(platform::BSTR dictName) = 0;

protected:
  ~IDictionaryBrowsing_Learning() = default;
};

struct IDictionaryBrowsing_UDEditing : IDictionaryBrowsing {
  virtual platform::HRESULT CreateNewUserDictionary(platform::BSTR fileName) = 0;
  virtual platform::HRESULT NewEntry(platform::IDispatch** udEntry) = 0;
  // Takes no dictionary name, unlike UpdateEntry, so an entry can be checked without saying where
  // it will be stored. Problems with the entry have their own object to go to, apart from the
  // HRESULT.
  virtual platform::HRESULT ValidateEntry(platform::IDispatch* udEntry,
                                          platform::IDispatch* udEntryErrorInterface) = 0;
  // The original and the new entry travel as separate objects, so one call carries both states of
  // the entry.
  virtual platform::HRESULT UpdateEntry(platform::BSTR udName, platform::IDispatch* origUDEntry,
                                        platform::IDispatch* newUDEntry,
                                        platform::IDispatch* udEntryErrorInterface) = 0;

protected:
  ~IDictionaryBrowsing_UDEditing() = default;
};

struct IDictionaryBrowsing_ExportImport : IDictionaryBrowsing {
  // The array is passed by value, and by COM convention the caller still owns its contents and
  // clears them after the call.
  virtual platform::HRESULT Export(platform::VARIANT arrayOfEntries,
                                   platform::IDispatch* progressInterface,
                                   platform::BSTR* exportText) = 0;
  // Progress and errors go to two separate objects, so a client can follow the one without
  // handling the other.
  virtual platform::HRESULT Import(platform::BSTR dictionaryName, platform::BSTR importText,
                                   platform::IDispatch* progressInterface,
                                   platform::IDispatch* errorInterface) = 0;
  virtual platform::HRESULT get_FileSuffix(platform::BSTR* fileSuffix) = 0;

protected:
  ~IDictionaryBrowsing_ExportImport() = default;
};

struct IDictionaryBrowsing_DictionaryWatcher : IDictionaryBrowsing {
  // The watcher is passed as IDispatch, so a client written in a scripting language can supply
  // one.
  virtual platform::HRESULT AddDictionaryWatcher(platform::IDispatch* changeWatcher) = 0;
  virtual platform::HRESULT RemoveDictionaryWatcher(platform::IDispatch* changeWatcher) = 0;

protected:
  ~IDictionaryBrowsing_DictionaryWatcher() = default;
};

// The type_identity wrapper stops a derived interface from matching its base's overload. An
// interface without an overload of its own therefore fails to compile instead of quietly answering
// with the IID of IDictionaryBrowsing.
inline const platform::IID& InterfaceIdOf(std::type_identity<IDictionaryBrowsing>) {
  return IID_IDictionaryBrowsing;
}
inline const platform::IID& InterfaceIdOf(std::type_identity<IDictionaryBrowsing_Lookup>) {
  return IID_IDictionaryBrowsing_Lookup;
}
inline const platform::IID& InterfaceIdOf(
    std::type_identity<IDictionaryBrowsing_EntryDetailsView>) {
  return IID_IDictionaryBrowsing_EntryDetailsView;
}
inline const platform::IID& InterfaceIdOf(std::type_identity<IDictionaryBrowsing_DictionaryInfo>) {
  return IID_IDictionaryBrowsing_DictionaryInfo;
}
inline const platform::IID& InterfaceIdOf(
    std::type_identity<IDictionaryBrowsing_InflectionHelper>) {
  return IID_IDictionaryBrowsing_InflectionHelper;
}
inline const platform::IID& InterfaceIdOf(std::type_identity<IDictionaryBrowsing_Learning>) {
  return IID_IDictionaryBrowsing_Learning;
}
inline const platform::IID& InterfaceIdOf(std::type_identity<IDictionaryBrowsing_UDEditing>) {
  return IID_IDictionaryBrowsing_UDEditing;
}
inline const platform::IID& InterfaceIdOf(std::type_identity<IDictionaryBrowsing_ExportImport>) {
  return IID_IDictionaryBrowsing_ExportImport;
}
inline const platform::IID& InterfaceIdOf(
    std::type_identity<IDictionaryBrowsing_DictionaryWatcher>) {
  return IID_IDictionaryBrowsing_DictionaryWatcher;
}

// Only declared here, in contrast to InterfaceIdOf, so the member tables can change without
// recompiling the users of this header. A new interface needs both overloads, and a missing
// definition shows up only at link time.
const platform::DispatchTable& DispatchTableOf(std::type_identity<IDictionaryBrowsing>);
const platform::DispatchTable& DispatchTableOf(std::type_identity<IDictionaryBrowsing_Lookup>);
const platform::DispatchTable& DispatchTableOf(
    std::type_identity<IDictionaryBrowsing_EntryDetailsView>);
const platform::DispatchTable& DispatchTableOf(
    std::type_identity<IDictionaryBrowsing_DictionaryInfo>);
const platform::DispatchTable& DispatchTableOf(
    std::type_identity<IDictionaryBrowsing_InflectionHelper>);
const platform::DispatchTable& DispatchTableOf(std::type_identity<IDictionaryBrowsing_Learning>);
const platform::DispatchTable& DispatchTableOf(std::type_identity<IDictionaryBrowsing_UDEditing>);
const platform::DispatchTable& DispatchTableOf(
    std::type_identity<IDictionaryBrowsing_ExportImport>);
const platform::DispatchTable& DispatchTableOf(
    std::type_identity<IDictionaryBrowsing_DictionaryWatcher>);
