// Names and dispatch ids of the preferences object's two dual interfaces.
#include "platform/DispatchMember.h"
#include "server/typelib/ITranslationPreferencesDispatch.h"

using namespace platform;

namespace {

using Prefs2 = ITranslationPreferences2;
// Connects the names and ids used in late-bound calls to the C++ members of the two preferences
// interfaces. Each interface has its own row array, which its DispatchTableOf overload wraps in a
// single static table. The getter and setter of a property share one id, as Preference does with
// 1, and the flags of the Invoke call tell them apart. Clients may have the ids compiled in, so
// existing numbers must stay as they are.
constexpr DispatchMember kPrefs2[] = {
    DispPropertyGet<&Prefs2::get_Preference>("Preference", 1),
    DispPropertyPut<&Prefs2::put_Preference>("Preference", 1),
    DispMethod<&Prefs2::ClearPreference>("ClearPreference", 2),
    DispMethod<&Prefs2::ClearAllPreferences>("ClearAllPreferences", 3),
    DispPropertyGet<&Prefs2::get_PreferenceTags>("PreferenceTags", 4),
    DispPropertyGet<&Prefs2::get_ChangeCount>("ChangeCount", 11),
    DispMethod<&Prefs2::IncrementChangeCount>("IncrementChangeCount", 12),
    DispMethodWithResult<&Prefs2::Clone>("Clone", 21),
    DispMethod<&Prefs2::MergeInPreferences>("MergeInPreferences", 22),
    DispMethod<&Prefs2::Validate>("Validate", 31),
    DispMethod<&Prefs2::ValidateDictionary>("ValidateDictionary", 32),
    DispPropertyGet<&Prefs2::get_DictionarySuffixes>("DictionarySuffixes", 41),
    DispMethodWithResult<&Prefs2::IsSystemDictionaryName>("IsSystemDictionaryName", 42),
    DispMethodWithResult<&Prefs2::IsTechnicalDictionaryName>("IsTechnicalDictionaryName", 43),
    DispMethodWithResult<&Prefs2::IsUserDictionaryName>("IsUserDictionaryName", 44),
    DispMethodWithResult<&Prefs2::IsTMADictionaryName>("IsTMADictionaryName", 45),
};

using Prefs1 = ITranslationPreferences;
// Ids belong to one interface and do not carry over: ClearPreference is 3 here but 2 in kPrefs2,
// and Clone is 8 here but 21 there. Reading and writing a preference are two methods with separate
// ids, 1 and 2, not one property.
constexpr DispatchMember kPrefs1[] = {
    DispMethodWithResult<&Prefs1::GetPreference>("GetPreference", 1),
    DispMethod<&Prefs1::SetPreference>("SetPreference", 2),
    DispMethod<&Prefs1::ClearPreference>("ClearPreference", 3),
    DispMethod<&Prefs1::ClearAllPreferences>("ClearAllPreferences", 4),
    DispMethodWithResult<&Prefs1::GetIthPreferenceTag>("GetIthPreferenceTag", 5),
    DispMethod<&Prefs1::IncrementChangeCount>("IncrementChangeCount", 6),
    // The count is an out parameter, not the result.
    DispMethod<&Prefs1::GetChangeCount>("GetChangeCount", 7),
    DispMethodWithResult<&Prefs1::Clone>("Clone", 8),
    DispMethod<&Prefs1::MergeInPreferences>("MergeInPreferences", 9),
    DispMethod<&Prefs1::Validate>("Validate", 10),
    DispMethod<&Prefs1::ValidateDictionary>("ValidateDictionary", 11),
};

}  // namespace

const DispatchTable& DispatchTableOf(std::type_identity<ITranslationPreferences2>) {
  // Constant-initialized, so the table is ready even for callers that run during static
  // initialization, and its address is the same on each call.
  static constexpr DispatchTable table{&IID_ITranslationPreferences2, "ITranslationPreferences2",
                                       kPrefs2, nullptr};
  return table;
}
const DispatchTable& DispatchTableOf(std::type_identity<ITranslationPreferences>) {
  static constexpr DispatchTable table{&IID_ITranslationPreferences, "ITranslationPreferences",
                                       kPrefs1, nullptr};
  return table;
}
