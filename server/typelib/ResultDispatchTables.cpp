// Names and dispatch ids of the objects the engine hands out: background translations,
// alternate words, the engine specification, SGML documents and translation contexts.
#include "platform/DispatchMember.h"
#include "server/typelib/IAlternateWordsInfo.h"
#include "server/typelib/IBackgroundTranslation.h"
#include "server/typelib/IQuenbrookFileAnalyzer.h"
#include "server/typelib/ITranslationContext.h"
#include "server/typelib/ITranslationEngineSpecification.h"

using namespace platform;

namespace {

using Background2 = IBackgroundTranslation2;
// Gives late-bound callers the names and ids of the members on objects that the engine returns.
// Each row array pairs names and ids with member pointers, and a DispatchTableOf overload joins
// the array to the interface's id and name. Where an interface exists in two versions, each has
// its own rows, because the same number can mean different members. The tables are constant and
// shared by all callers.
constexpr DispatchMember kBackground2[] = {
    DispMethod<&Background2::Terminate>("Terminate", 1),
    DispPropertyGet<&Background2::get_Progress>("Progress", 2),
    DispPropertyGet<&Background2::get_Running>("Running", 3),
    DispMethod<&Background2::Start>("Start", 4),
    DispPropertyGet<&Background2::get_TranslationContextResult>("TranslationContextResult", 5),
};

using Background1 = IBackgroundTranslation;
// Ids 1 to 4 mean the same as in kBackground2, but 5 does not: here it is the method
// GetErrorInterface, there the property TranslationContextResult. An id looked up on one version
// must not be used on the other.
constexpr DispatchMember kBackground1[] = {
    DispMethod<&Background1::Terminate>("Terminate", 1),
    DispPropertyGet<&Background1::get_Progress>("Progress", 2),
    DispPropertyGet<&Background1::get_Running>("Running", 3),
    DispMethod<&Background1::Start>("Start", 4),
    DispMethodWithResult<&Background1::GetErrorInterface>("GetErrorInterface", 5),
    DispMethod<&Background1::SetErrorInterface>("SetErrorInterface", 6),
};

using Words2 = IAlternateWordsInfo2;
// InOut names parameters by position and leaves out 9, so that one is not marked as read and
// written. The list must follow the signature: moving or adding a parameter of
// FancyGenerateChosenInflection means renumbering it.
constexpr DispatchMember kWords2[] = {
    DispPropertyGet<&Words2::get_count>("count", 101),
    DispMethodWithResult<&Words2::GetSrcText>("GetSrcText", 111),
    DispMethodWithResult<&Words2::GetTrgText>("GetTrgText", 112),
    DispMethodWithResult<&Words2::GetSrcPOS>("GetSrcPOS", 113),
    DispMethodWithResult<&Words2::GetTrgPOS>("GetTrgPOS", 114),
    DispMethodWithResult<&Words2::GetDictID>("GetDictID", 115),
    DispMethodWithResult<&Words2::GetDictWordLen>("GetDictWordLen", 116),
    DispMethodWithResult<&Words2::GetEnabled>("GetEnabled", 117),
    DispMethod<&Words2::SimpleGenerateChosenInflection>("SimpleGenerateChosenInflection", 121),
    // Every array and the translated sentence are read and written.
    DispMethod<&Words2::FancyGenerateChosenInflection>("FancyGenerateChosenInflection", 122)
        .InOut({3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14}),
    DispMethodWithResult<&Words2::CheckWordMatches>("CheckWordMatches", 123),
    DispMethod<&Words2::LearnChoice>("LearnChoice", 131),
    DispMethod<&Words2::EnableAlternate>("EnableAlternate", 132),
};

using Words1 = IAlternateWordsInfo;
// Agrees with kWords2 except in the 120s. CheckWordMatches is 122 here and 123 there, where 122 is
// FancyGenerateChosenInflection, and 121 is GenerateChosenInflection here but
// SimpleGenerateChosenInflection there.
constexpr DispatchMember kWords1[] = {
    DispPropertyGet<&Words1::get_count>("count", 101),
    DispMethodWithResult<&Words1::GetSrcText>("GetSrcText", 111),
    DispMethodWithResult<&Words1::GetTrgText>("GetTrgText", 112),
    DispMethodWithResult<&Words1::GetSrcPOS>("GetSrcPOS", 113),
    DispMethodWithResult<&Words1::GetTrgPOS>("GetTrgPOS", 114),
    DispMethodWithResult<&Words1::GetDictID>("GetDictID", 115),
    DispMethodWithResult<&Words1::GetDictWordLen>("GetDictWordLen", 116),
    DispMethodWithResult<&Words1::GetEnabled>("GetEnabled", 117),
    DispMethod<&Words1::GenerateChosenInflection>("GenerateChosenInflection", 121),
    DispMethodWithResult<&Words1::CheckWordMatches>("CheckWordMatches", 122),
    DispMethod<&Words1::LearnChoice>("LearnChoice", 131),
    DispMethod<&Words1::EnableAlternate>("EnableAlternate", 132),
};

using Spec = ITranslationEngineSpecification;
// The ids leave gaps between groups: 101 to 108 for names, version and languages, 111 to 116 for
// ProgIDs, 121 for the remote engine. The strings have get rows only, so a late-bound assignment
// finds no member to match.
constexpr DispatchMember kSpec[] = {
    DispPropertyGet<&Spec::get_FullName>("FullName", 101),
    DispPropertyGet<&Spec::get_VersionIndependentFullName>("VersionIndependentFullName", 102),
    DispPropertyGet<&Spec::get_FamilyName>("FamilyName", 103),
    DispPropertyGet<&Spec::get_MajorVersionName>("MajorVersionName", 104),
    DispPropertyGet<&Spec::get_DetailedVersionInfo>("DetailedVersionInfo", 105),
    DispPropertyGet<&Spec::get_LanguagePair>("LanguagePair", 106),
    DispPropertyGet<&Spec::get_SourceLanguage>("SourceLanguage", 107),
    DispPropertyGet<&Spec::get_TargetLanguage>("TargetLanguage", 108),
    DispPropertyGet<&Spec::get_TranslationEngineProgID>("TranslationEngineProgID", 111),
    DispPropertyGet<&Spec::get_PreferencesEditorProgID>("PreferencesEditorProgID", 112),
    DispPropertyGet<&Spec::get_DictionaryBrowserProgID>("DictionaryBrowserProgID", 113),
    DispPropertyGet<&Spec::get_UserDictionaryEditorProgID>("UserDictionaryEditorProgID", 114),
    DispPropertyGet<&Spec::get_TMAEditorProgID>("TMAEditorProgID", 115),
    DispPropertyGet<&Spec::get_FuzzyMatchEditorProgID>("FuzzyMatchEditorProgID", 116),
    DispMethodWithResult<&Spec::GetRemoteTranslationEngine>("GetRemoteTranslationEngine", 121),
};

// Rows cover only what the interface itself adds; the members inherited from IDispatch have none.
constexpr DispatchMember kSGMLDocument[] = {
    DispMethodWithResult<&IQuenbrookSGMLDocument::GetDocType>("GetDocType", 1001),
};

// Member ids the type library compiler gave, as the library records them.
constexpr DispatchMember kStringArrayContext[] = {
    DispMethodWithResult<&IStringArrayTranslationContext::GetStringCount>("GetStringCount",
                                                                          0x60020000),
    DispMethodWithResult<&IStringArrayTranslationContext::GetString>("GetString", 0x60020001),
};

}  // namespace

// Both the id and the recorded name come from the spelling of the argument:
// IBackgroundTranslation2 gives IID_IBackgroundTranslation2 and the string
// "IBackgroundTranslation2". An alias such as Words2 would therefore look for IID_Words2, so the
// full interface name is needed. The functions stand outside the unnamed namespace because they
// define overloads that the headers declare for other source files.
#define RESULT_DISPATCH_TABLE(Interface, rows)                                         \
  const DispatchTable& DispatchTableOf(std::type_identity<Interface>) {                \
    static constexpr DispatchTable table{&IID_##Interface, #Interface, rows, nullptr}; \
    return table;                                                                      \
  }

// Row arrays do not carry their interface in their type, so the compiler accepts a mismatched pair
// here. Check that each array is the one built from the named interface's members.
RESULT_DISPATCH_TABLE(IBackgroundTranslation2, kBackground2)
RESULT_DISPATCH_TABLE(IBackgroundTranslation, kBackground1)
RESULT_DISPATCH_TABLE(IAlternateWordsInfo2, kWords2)
RESULT_DISPATCH_TABLE(IAlternateWordsInfo, kWords1)
RESULT_DISPATCH_TABLE(ITranslationEngineSpecification, kSpec)
RESULT_DISPATCH_TABLE(IQuenbrookSGMLDocument, kSGMLDocument)
RESULT_DISPATCH_TABLE(IStringArrayTranslationContext, kStringArrayContext)

#undef RESULT_DISPATCH_TABLE

const DispatchTable& DispatchTableOf(std::type_identity<ITranslationContext>) {
  // An empty row list: the table still supplies the interface's id and name, but no member can be
  // found in it by name or id. The string array context has its two members in a table of its own.
  static constexpr DispatchTable table{
      &IID_ITranslationContext, "ITranslationContext", {}, nullptr};
  return table;
}
