// The interfaces of one dictionary entry that a lookup hands out: the read-only entry, its
// learning data, the editable user-dictionary entry and that entry's Spanish extras.
#pragma once

#include "platform/Bstr.h"
#include "platform/Com.h"
#include "platform/DispatchTable.h"
#include "platform/Variant.h"

#include <cstdint>
#include <type_traits>

// Presents one dictionary entry through several COM interfaces, so that a client reads it by one
// and finds out by QueryInterface whether it also has learning counts or can be edited. The
// learning and editing interfaces derive straight from IDispatch, not from the read-only one, so a
// cast does not lead from one to another. Only the Spanish interface extends another of the group,
// the editable entry. The InterfaceIdOf and DispatchTableOf overloads let templates find the id
// and the dispatch table from the interface type alone.
inline constexpr platform::IID IID_IDictionaryLookupResultEntry =
    platform::MakeGuid("D415E736-7AFF-474B-B1AE-6E385B40B1F3");
inline constexpr platform::IID IID_IDictionaryLookupResultEntry_LearningData =
    platform::MakeGuid("D415E737-7AFF-474B-B1AE-6E385B40B1F3");
inline constexpr platform::IID IID_IDictionaryLookupResultEntry_UDEntry =
    platform::MakeGuid("D415E738-7AFF-474B-B1AE-6E385B40B1F3");
inline constexpr platform::IID IID_IDictionaryLookupResultEntry_UDEntry_ES =
    platform::MakeGuid("D415E73A-7AFF-474B-B1AE-6E385B40B1F3");

// The read-only view: it has getters and no setters. Virtual functions take their vtable slots in
// the order they are declared, so moving or inserting one breaks callers compiled against the old
// order.
struct IDictionaryLookupResultEntry : platform::IDispatch {
  // The (mangled) name of the dictionary the entry comes from.
  virtual platform::HRESULT get_dictionaryName(platform::BSTR* dictionaryName) = 0;
  virtual platform::HRESULT get_SourcePartOfSpeech(platform::BSTR* srcPOS) = 0;
  virtual platform::HRESULT get_SourceSubPartOfSpeech(platform::BSTR* srcSubPOS) = 0;
  // An array of strings, typically one.
  virtual platform::HRESULT get_SourceInflection(platform::BSTR inflection,
                                                 platform::VARIANT* text) = 0;
  virtual platform::HRESULT get_SourceInflectionPattern(platform::BSTR* patternName) = 0;
  virtual platform::HRESULT get_SourceGender(platform::BSTR* srcGender) = 0;
  virtual platform::HRESULT get_SourceDialect(platform::BSTR* srcDialect) = 0;
  virtual platform::HRESULT get_TranslationPartOfSpeech(platform::BSTR* trgPOS) = 0;
  virtual platform::HRESULT get_TranslationSubPartOfSpeech(platform::BSTR* trgSubPOS) = 0;
  // The VARIANT can carry several strings for one inflection name, unlike the single BSTR of the
  // same-named getter in the editable interface.
  virtual platform::HRESULT get_TranslationInflection(platform::BSTR inflection,
                                                      platform::VARIANT* text) = 0;
  virtual platform::HRESULT get_TranslationInflectionPattern(platform::BSTR* patternName) = 0;
  virtual platform::HRESULT get_TranslationGender(platform::BSTR* trgGender) = 0;
  virtual platform::HRESULT get_TranslationDialect(platform::BSTR* trgDialect) = 0;
  virtual platform::HRESULT get_SemanticSlot(platform::BSTR slotName,
                                             platform::VARIANT* semanticAtoms) = 0;
  // Keyed by a string, so another attribute can be offered without a new method and without
  // disturbing the vtable.
  virtual platform::HRESULT get_MiscelaneousAttribute(platform::BSTR attributeName,
                                                      platform::BSTR* attributeValue) = 0;

protected:
  // Keeps callers from deleting through an interface pointer; an object's lifetime belongs to
  // AddRef and Release.
  ~IDictionaryLookupResultEntry() = default;
};

// Answered by the same object when the entry has learning data.
struct IDictionaryLookupResultEntry_LearningData : platform::IDispatch {
  // The default count has a getter only, whereas the current count below can also be written. Both
  // are kept per inflection name and are floats, so fractions are possible.
  virtual platform::HRESULT get_DefaultLearningCount(platform::BSTR inflectionName,
                                                     float* count) = 0;
  virtual platform::HRESULT get_LearningCount(platform::BSTR inflectionName, float* count) = 0;
  virtual platform::HRESULT put_LearningCount(platform::BSTR inflectionName, float value) = 0;
  // Works on one named inflection; clearing a whole entry takes one call for each of its
  // inflections.
  virtual platform::HRESULT ResetLearningCount(platform::BSTR inflectionName) = 0;

protected:
  ~IDictionaryLookupResultEntry_LearningData() = default;
};

// Answered by the same object when the entry is a user-dictionary entry; lets it be edited.
struct IDictionaryLookupResultEntry_UDEntry : platform::IDispatch {
  // The copy comes back as a plain IDispatch, so a caller that wants to edit it must first query
  // it for this interface. By COM's rules the returned pointer carries a reference that the caller
  // releases.
  virtual platform::HRESULT Clone(platform::IDispatch** result) = 0;
  // Has the same name and signature as the read-only interface's getter, so a class that derives
  // from both serves the two vtables with one override.
  virtual platform::HRESULT get_SourcePartOfSpeech(platform::BSTR* pos) = 0;
  virtual platform::HRESULT put_SourcePartOfSpeech(platform::BSTR value) = 0;
  virtual platform::HRESULT get_SourceSubPartOfSpeech(platform::BSTR* subPOS) = 0;
  virtual platform::HRESULT put_SourceSubPartOfSpeech(platform::BSTR value) = 0;
  // Here the text is one BSTR, not a VARIANT. The signatures differ, so a class implementing both
  // interfaces has to override the two getters separately.
  virtual platform::HRESULT get_SourceInflection(platform::BSTR inflection,
                                                 platform::BSTR* text) = 0;
  // The inflection name is the property's index and the new text comes last, as COM expects of an
  // indexed property put. By COM's rules the caller keeps ownership of both strings, so an
  // implementation that stores them makes its own copies.
  virtual platform::HRESULT put_SourceInflection(platform::BSTR inflection,
                                                 platform::BSTR value) = 0;
  virtual platform::HRESULT get_SourceInflectionPattern(platform::BSTR* patternName) = 0;
  virtual platform::HRESULT put_SourceInflectionPattern(platform::BSTR value) = 0;
  virtual platform::HRESULT get_SourceGender(platform::BSTR* srcGender) = 0;
  virtual platform::HRESULT put_SourceGender(platform::BSTR value) = 0;
  virtual platform::HRESULT get_SourceDialect(platform::BSTR* srcDialect) = 0;
  virtual platform::HRESULT put_SourceDialect(platform::BSTR value) = 0;
  virtual platform::HRESULT get_TranslationPartOfSpeech(platform::BSTR* pos) = 0;
  virtual platform::HRESULT put_TranslationPartOfSpeech(platform::BSTR value) = 0;
  virtual platform::HRESULT get_TranslationSubPartOfSpeech(platform::BSTR* trgSubPOS) = 0;
  virtual platform::HRESULT put_TranslationSubPartOfSpeech(platform::BSTR value) = 0;
  virtual platform::HRESULT get_TranslationInflection(platform::BSTR inflection,
                                                      platform::BSTR* text) = 0;
  virtual platform::HRESULT put_TranslationInflection(platform::BSTR inflection,
                                                      platform::BSTR value) = 0;
  virtual platform::HRESULT get_TranslationInflectionPattern(platform::BSTR* patternName) = 0;
  virtual platform::HRESULT put_TranslationInflectionPattern(platform::BSTR value) = 0;
  virtual platform::HRESULT get_TranslationGender(platform::BSTR* trgGender) = 0;
  virtual platform::HRESULT put_TranslationGender(platform::BSTR value) = 0;
  virtual platform::HRESULT get_TranslationDialect(platform::BSTR* trgDialect) = 0;
  virtual platform::HRESULT put_TranslationDialect(platform::BSTR value) = 0;
  virtual platform::HRESULT get_SemanticSlot(platform::BSTR slotName,
                                             platform::VARIANT* semanticAtoms) = 0;
  // The VARIANT is passed by value, which copies only the outer structure: an array or string
  // inside still belongs to the caller, and an implementation must copy it in depth to keep it.
  virtual platform::HRESULT put_SemanticSlot(platform::BSTR slotName, platform::VARIANT value) = 0;
  virtual platform::HRESULT get_MiscelaneousAttribute(platform::BSTR attributeName,
                                                      platform::BSTR* attributeValue) = 0;
  virtual platform::HRESULT put_MiscelaneousAttribute(platform::BSTR attributeName,
                                                      platform::BSTR value) = 0;
  virtual platform::HRESULT get_PreferredPOS(int32_t* preferredPOS) = 0;
  // Travels as a 32-bit integer in both directions, unlike the parts of speech above, which are
  // strings.
  virtual platform::HRESULT put_PreferredPOS(int32_t value) = 0;

protected:
  ~IDictionaryLookupResultEntry_UDEntry() = default;
};

// The Spanish extras of an editable entry, after every member of the editable entry.
struct IDictionaryLookupResultEntry_UDEntry_ES : IDictionaryLookupResultEntry_UDEntry {
  // Indexed by an unsigned number where the other indexed properties use a name. Getter and setter
  // take the same index, so a text put at 1 is read back by asking for 1.
  virtual platform::HRESULT get_Preposition(uint32_t i, platform::BSTR* text) = 0;
  virtual platform::HRESULT put_Preposition(uint32_t i, platform::BSTR value) = 0;
  virtual platform::HRESULT get_AdjectivePlacement(platform::BSTR* text) = 0;
  virtual platform::HRESULT put_AdjectivePlacement(platform::BSTR value) = 0;
  virtual platform::HRESULT get_AdjectiveToBeType(platform::BSTR* text) = 0;
  virtual platform::HRESULT put_AdjectiveToBeType(platform::BSTR value) = 0;

protected:
  // The base interface's destructor is protected too, which still lets this derived one call it.
  ~IDictionaryLookupResultEntry_UDEntry_ES() = default;
};

// The type_identity argument carries no data and only selects the overload. Returning a reference
// is sound because the id is an inline constexpr variable with static storage, one object for the
// whole program.
inline const platform::IID& InterfaceIdOf(std::type_identity<IDictionaryLookupResultEntry>) {
  return IID_IDictionaryLookupResultEntry;
}
inline const platform::IID& InterfaceIdOf(
    std::type_identity<IDictionaryLookupResultEntry_LearningData>) {
  return IID_IDictionaryLookupResultEntry_LearningData;
}
inline const platform::IID& InterfaceIdOf(
    std::type_identity<IDictionaryLookupResultEntry_UDEntry>) {
  return IID_IDictionaryLookupResultEntry_UDEntry;
}
// The derived interface needs an overload of its own: type_identity of a derived type does not
// convert to type_identity of its base, so leaving this out stops the compile instead of yielding
// the base's id.
inline const platform::IID& InterfaceIdOf(
    std::type_identity<IDictionaryLookupResultEntry_UDEntry_ES>) {
  return IID_IDictionaryLookupResultEntry_UDEntry_ES;
}

// The table is returned by reference, so it must outlive the call, and an overload has to exist
// for each interface whose table is asked for.
const platform::DispatchTable& DispatchTableOf(std::type_identity<IDictionaryLookupResultEntry>);
const platform::DispatchTable& DispatchTableOf(
    std::type_identity<IDictionaryLookupResultEntry_LearningData>);
const platform::DispatchTable& DispatchTableOf(
    std::type_identity<IDictionaryLookupResultEntry_UDEntry>);
const platform::DispatchTable& DispatchTableOf(
    std::type_identity<IDictionaryLookupResultEntry_UDEntry_ES>);
