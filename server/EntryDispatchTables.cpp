// Names and dispatch ids of the lookup-result entry interfaces.
#include "server/IDictionaryLookupResultEntry.h"

#include "platform/DispatchMember.h"

using namespace platform;

namespace {

using Entry = IDictionaryLookupResultEntry;
// This interface offers only getters. Late-bound clients find a member by its name and may keep
// its number, so both are part of the contract, including the spelling "MiscelaneousAttribute".
// The numbers belong to this interface alone: SourceInflection is 113 here but 1013 in the
// user-dictionary table.
constexpr DispatchMember kEntry[] = {
    DispPropertyGet<&Entry::get_dictionaryName>("dictionaryName", 101),
    DispPropertyGet<&Entry::get_SourcePartOfSpeech>("SourcePartOfSpeech", 111),
    DispPropertyGet<&Entry::get_SourceSubPartOfSpeech>("SourceSubPartOfSpeech", 112),
    DispPropertyGet<&Entry::get_SourceInflection>("SourceInflection", 113),
    DispPropertyGet<&Entry::get_SourceInflectionPattern>("SourceInflectionPattern", 114),
    DispPropertyGet<&Entry::get_SourceGender>("SourceGender", 115),
    DispPropertyGet<&Entry::get_SourceDialect>("SourceDialect", 116),
    DispPropertyGet<&Entry::get_TranslationPartOfSpeech>("TranslationPartOfSpeech", 121),
    DispPropertyGet<&Entry::get_TranslationSubPartOfSpeech>("TranslationSubPartOfSpeech", 122),
    DispPropertyGet<&Entry::get_TranslationInflection>("TranslationInflection", 123),
    DispPropertyGet<&Entry::get_TranslationInflectionPattern>("TranslationInflectionPattern",
                                                              124),
    DispPropertyGet<&Entry::get_TranslationGender>("TranslationGender", 125),
    DispPropertyGet<&Entry::get_TranslationDialect>("TranslationDialect", 126),
    DispPropertyGet<&Entry::get_SemanticSlot>("SemanticSlot", 131),
    DispPropertyGet<&Entry::get_MiscelaneousAttribute>("MiscelaneousAttribute", 141),
};

using Learning = IDictionaryLookupResultEntry_LearningData;
// LearningCount has two rows with one name and one id; a dispatch call's flags tell reading from
// writing, so the two ids must stay equal. DefaultLearningCount has no put row and cannot be
// assigned through dispatch.
constexpr DispatchMember kLearning[] = {
    DispPropertyGet<&Learning::get_DefaultLearningCount>("DefaultLearningCount", 11),
    DispPropertyGet<&Learning::get_LearningCount>("LearningCount", 12),
    DispPropertyPut<&Learning::put_LearningCount>("LearningCount", 12),
    DispMethod<&Learning::ResetLearningCount>("ResetLearningCount", 13),
};

using UDEntry = IDictionaryLookupResultEntry_UDEntry;
// Each property has a get row and a put row that share a name and an id; change them together. The
// ids do not simply count upward (1112 is followed by 1013), so read an id from its row and do not
// work it out from its position. Clone is listed as a method with a result, unlike
// ResetLearningCount above.
constexpr DispatchMember kUDEntry[] = {
    DispMethodWithResult<&UDEntry::Clone>("Clone", 1001),
    DispPropertyGet<&UDEntry::get_SourcePartOfSpeech>("SourcePartOfSpeech", 1111),
    DispPropertyPut<&UDEntry::put_SourcePartOfSpeech>("SourcePartOfSpeech", 1111),
    DispPropertyGet<&UDEntry::get_SourceSubPartOfSpeech>("SourceSubPartOfSpeech", 1112),
    DispPropertyPut<&UDEntry::put_SourceSubPartOfSpeech>("SourceSubPartOfSpeech", 1112),
    DispPropertyGet<&UDEntry::get_SourceInflection>("SourceInflection", 1013),
    DispPropertyPut<&UDEntry::put_SourceInflection>("SourceInflection", 1013),
    DispPropertyGet<&UDEntry::get_SourceInflectionPattern>("SourceInflectionPattern", 1014),
    DispPropertyPut<&UDEntry::put_SourceInflectionPattern>("SourceInflectionPattern", 1014),
    DispPropertyGet<&UDEntry::get_SourceGender>("SourceGender", 1015),
    DispPropertyPut<&UDEntry::put_SourceGender>("SourceGender", 1015),
    DispPropertyGet<&UDEntry::get_SourceDialect>("SourceDialect", 1016),
    DispPropertyPut<&UDEntry::put_SourceDialect>("SourceDialect", 1016),
    DispPropertyGet<&UDEntry::get_TranslationPartOfSpeech>("TranslationPartOfSpeech", 1021),
    DispPropertyPut<&UDEntry::put_TranslationPartOfSpeech>("TranslationPartOfSpeech", 1021),
    DispPropertyGet<&UDEntry::get_TranslationSubPartOfSpeech>("TranslationSubPartOfSpeech", 1022),
    DispPropertyPut<&UDEntry::put_TranslationSubPartOfSpeech>("TranslationSubPartOfSpeech", 1022),
    DispPropertyGet<&UDEntry::get_TranslationInflection>("TranslationInflection", 1023),
    DispPropertyPut<&UDEntry::put_TranslationInflection>("TranslationInflection", 1023),
    DispPropertyGet<&UDEntry::get_TranslationInflectionPattern>("TranslationInflectionPattern",
                                                                1024),
    DispPropertyPut<&UDEntry::put_TranslationInflectionPattern>("TranslationInflectionPattern",
                                                                1024),
    DispPropertyGet<&UDEntry::get_TranslationGender>("TranslationGender", 1025),
    DispPropertyPut<&UDEntry::put_TranslationGender>("TranslationGender", 1025),
    DispPropertyGet<&UDEntry::get_TranslationDialect>("TranslationDialect", 1026),
    DispPropertyPut<&UDEntry::put_TranslationDialect>("TranslationDialect", 1026),
    DispPropertyGet<&UDEntry::get_SemanticSlot>("SemanticSlot", 1031),
    DispPropertyPut<&UDEntry::put_SemanticSlot>("SemanticSlot", 1031),
    DispPropertyGet<&UDEntry::get_MiscelaneousAttribute>("MiscelaneousAttribute", 1041),
    DispPropertyPut<&UDEntry::put_MiscelaneousAttribute>("MiscelaneousAttribute", 1041),
    DispPropertyGet<&UDEntry::get_PreferredPOS>("PreferredPOS", 1042),
    DispPropertyPut<&UDEntry::put_PreferredPOS>("PreferredPOS", 1042),
};

using Spanish = IDictionaryLookupResultEntry_UDEntry_ES;
// Lists only what the Spanish interface adds. Its ids, 901 to 903, stay clear of those in
// kUDEntry, since both sets are reachable through the one Spanish table.
constexpr DispatchMember kSpanish[] = {
    DispPropertyGet<&Spanish::get_Preposition>("Preposition", 901),
    DispPropertyPut<&Spanish::put_Preposition>("Preposition", 901),
    DispPropertyGet<&Spanish::get_AdjectivePlacement>("AdjectivePlacement", 902),
    DispPropertyPut<&Spanish::put_AdjectivePlacement>("AdjectivePlacement", 902),
    DispPropertyGet<&Spanish::get_AdjectiveToBeType>("AdjectiveToBeType", 903),
    DispPropertyPut<&Spanish::put_AdjectiveToBeType>("AdjectiveToBeType", 903),
};

// Stands at namespace scope, unlike the other tables, because two functions need it: one returns
// it and the Spanish table points to it. The null last field means that it has no further table
// behind it.
constexpr DispatchTable kUDEntryTable{&IID_IDictionaryLookupResultEntry_UDEntry,
                                      "IDictionaryLookupResultEntry_UDEntry", kUDEntry, nullptr};

}  // namespace

// The empty type_identity argument carries no data; its type picks the overload at compile time,
// so no run-time lookup by IID is needed here.
const DispatchTable& DispatchTableOf(std::type_identity<IDictionaryLookupResultEntry>) {
  // A static constexpr local is a constant with static storage, so the returned reference stays
  // valid and the first call has no set-up to synchronize.
  static constexpr DispatchTable table{&IID_IDictionaryLookupResultEntry,
                                       "IDictionaryLookupResultEntry", kEntry, nullptr};
  return table;
}
const DispatchTable& DispatchTableOf(
    std::type_identity<IDictionaryLookupResultEntry_LearningData>) {
  // The last field is null, so only the four rows of kLearning are reachable through this table.
  static constexpr DispatchTable table{&IID_IDictionaryLookupResultEntry_LearningData,
                                       "IDictionaryLookupResultEntry_LearningData", kLearning,
                                       nullptr};
  return table;
}
// Returns the same object that the Spanish table links to, so a change to the shared rows shows in
// both.
const DispatchTable& DispatchTableOf(std::type_identity<IDictionaryLookupResultEntry_UDEntry>) {
  return kUDEntryTable;
}
const DispatchTable& DispatchTableOf(
    std::type_identity<IDictionaryLookupResultEntry_UDEntry_ES>) {
  // The last field links to the general user-dictionary table, which saves repeating its rows.
  // "Preposition" (901) is found in kSpanish itself, while "SourceGender" (1015) is reached only
  // through the link; with a null there, the Spanish interface would lose the shared members.
  static constexpr DispatchTable table{&IID_IDictionaryLookupResultEntry_UDEntry_ES,
                                       "IDictionaryLookupResultEntry_UDEntry_ES", kSpanish,
                                       &kUDEntryTable};
  return table;
}
