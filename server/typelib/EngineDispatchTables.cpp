// Names and dispatch ids of the interfaces the engine object answers.
#include "platform/DispatchMember.h"
#include "server/typelib/IAlternateTranslation.h"
#include "server/typelib/IAlternateWord.h"
#include "server/typelib/IDictionaryBrowsingFinder.h"
#include "server/typelib/IFeaturesSupported.h"
#include "server/typelib/IFinePOSInfo.h"
#include "server/typelib/IPOSSettingRegistry.h"
#include "server/typelib/IQuenbrookFileAnalyzer.h"
#include "server/typelib/IScanForUndefinedWords.h"
#include "server/typelib/ISentenceEndFinder.h"
#include "server/typelib/ITranslationContextProducer.h"
#include "server/typelib/ITranslationEngine.h"

using namespace platform;

namespace {

using Engine3 = ITranslationEngine3;
// An id has meaning only together with its interface: 101 is TranslationEngineSpecification here
// and ShortVersionString in kEngine2. Clients may have ids compiled in, so a name must keep its
// id. A row gives no argument types; those come from the member pointer, and its name string must
// be kept in step with that pointer by hand.
constexpr DispatchMember kEngine3[] = {
    DispPropertyGet<&Engine3::get_TranslationEngineSpecification>("TranslationEngineSpecification",
                                                                  101),
    DispMethodWithResult<&Engine3::ShallowClone>("ShallowClone", 111),
    DispPropertyGet<&Engine3::get_Preferences>("Preferences", 120),
    DispPropertyPut<&Engine3::put_Preferences>("Preferences", 120),
    DispPropertyGet<&Engine3::get_errorInterface>("errorInterface", 121),
    DispPropertyPut<&Engine3::put_errorInterface>("errorInterface", 121),
    DispMethodWithResult<&Engine3::GetDefaultPreferences>("GetDefaultPreferences", 131),
    DispMethodWithResult<&Engine3::Translate>("Translate", 141),
    DispMethodWithResult<&Engine3::TranslateOneSentence>("TranslateOneSentence", 142),
    DispMethodWithResult<&Engine3::StartTranslation>("StartTranslation", 151),
};

using Engine2 = ITranslationEngine2;
// Preferences has two rows with one id, 105; whether the client reads or assigns the property
// picks the row. Ids 3 to 6 carry the same names as in kEngine1, but where that table has two
// methods with ids 1 and 2, this one has the property.
constexpr DispatchMember kEngine2[] = {
    DispPropertyGet<&Engine2::get_ShortVersionString>("ShortVersionString", 101),
    DispPropertyGet<&Engine2::get_LongVersionString>("LongVersionString", 102),
    DispPropertyGet<&Engine2::get_SourceLanguageName>("SourceLanguageName", 103),
    DispPropertyGet<&Engine2::get_TargetLanguageName>("TargetLanguageName", 104),
    DispPropertyGet<&Engine2::get_Preferences>("Preferences", 105),
    DispPropertyPut<&Engine2::put_Preferences>("Preferences", 105),
    DispMethodWithResult<&Engine2::GetDefaultPreferences>("GetDefaultPreferences", 3),
    DispMethodWithResult<&Engine2::Translate>("Translate", 4),
    DispMethodWithResult<&Engine2::Translate1>("Translate1", 5),
    DispMethodWithResult<&Engine2::StartTranslation>("StartTranslation", 6),
};

using Engine1 = ITranslationEngine;
// Preferences are reached through two methods here, not a property. SetPreferences has nothing to
// hand back, so it is the one row without a result.
constexpr DispatchMember kEngine1[] = {
    DispMethodWithResult<&Engine1::GetPreferences>("GetPreferences", 1),
    DispMethod<&Engine1::SetPreferences>("SetPreferences", 2),
    DispMethodWithResult<&Engine1::GetDefaultPreferences>("GetDefaultPreferences", 3),
    DispMethodWithResult<&Engine1::Translate>("Translate", 4),
    DispMethodWithResult<&Engine1::Translate1>("Translate1", 5),
    DispMethodWithResult<&Engine1::StartTranslation>("StartTranslation", 6),
};

// Same name and id as in kAlternateWord2, but bound to the member of its own interface, so the two
// tables cannot share a row.
constexpr DispatchMember kAlternateWord3[] = {
    DispMethodWithResult<&IAlternateWord3::GenerateAlternateWords>("GenerateAlternateWords", 101),
};
constexpr DispatchMember kAlternateWord2[] = {
    DispMethodWithResult<&IAlternateWord2::GenerateAlternateWords>("GenerateAlternateWords", 101),
};
constexpr DispatchMember kAlternateWord1[] = {
    DispMethod<&IAlternateWord::GenerateAlternateWords>("GenerateAlternateWords", 1),
    DispMethod<&IAlternateWord::GenerateChosenInflection>("GenerateChosenInflection", 2),
    DispMethod<&IAlternateWord::EnableAlternate>("EnableAlternate", 3),
};

// Id 201 is the form without an error interface; 202 in the next two tables takes one, so the ids
// are not interchangeable.
constexpr DispatchMember kSentenceEnd1[] = {
    DispMethodWithResult<&ISentenceEndFinder::FindNextEnd>("FindNextEnd", 201),
};
constexpr DispatchMember kSentenceEnd2[] = {
    DispMethodWithResult<&ISentenceEndFinder2::FindNextEnd>("FindNextEnd", 202),
};
// FindNextEnd has the id 202 of kSentenceEnd2, though its objects are passed as IDispatch here and
// as IUnknown there.
constexpr DispatchMember kSentenceEnd3[] = {
    DispMethodWithResult<&ISentenceEndFinder3::FindNextEnd>("FindNextEnd", 202),
    DispMethodWithResult<&ISentenceEndFinder3::FindNextEndsTimed>("FindNextEndsTimed", 203),
};

constexpr DispatchMember kAlternateTranslation1[] = {
    DispMethod<&IAlternateTranslation::GenerateAlternates>("GenerateAlternates", 501),
};
constexpr DispatchMember kAlternateTranslation2[] = {
    DispMethod<&IAlternateTranslation2::GenerateAlternates>("GenerateAlternates", 501),
};

// GetNextUndefinedWord gives back two values, offset and length, with the error interface after
// them, so neither is declared as the call's single result.
constexpr DispatchMember kUndefinedWords[] = {
    DispMethod<&IScanForUndefinedWords::GetNextUndefinedWord>("GetNextUndefinedWord", 601),
    DispMethodWithResult<&IScanForUndefinedWords::GuessPossibleMisspellings>(
        "GuessPossibleMisspellings", 602),
};

// The positions given to InOut follow the argument order of AdjustPOSes; moving an argument means
// changing them.
constexpr DispatchMember kPOSSettings[] = {
    DispMethodWithResult<&IPOSSettingRegistry::GetSettablePOSNames>("GetSettablePOSNames", 701),
    // The three arrays are read and written.
    DispMethod<&IPOSSettingRegistry::AdjustPOSes>("AdjustPOSes", 702).InOut({1, 2, 3}),
};

constexpr DispatchMember kFinePOS[] = {
    DispMethodWithResult<&IFinePOSInfo::GetHighLevelPOSName>("GetHighLevelPOSName", 901),
};

constexpr DispatchMember kFeatures[] = {
    DispMethodWithResult<&IFeaturesSupported::FeatureSupported>("FeatureSupported", 1),
};

constexpr DispatchMember kContextProducer[] = {
    DispMethodWithResult<&ITranslationContextProducer::HasContext>("HasContext", 1),
    DispMethodWithResult<&ITranslationContextProducer::BuildContext>("BuildContext", 2),
};

constexpr DispatchMember kFileAnalyzer[] = {
    DispMethodWithResult<&IQuenbrookFileAnalyzer::AnalyzeFile>("AnalyzeFile", 1001),
};

// 901 is also the id of GetHighLevelPOSName in kFinePOS; the two do not clash, since each table
// answers for one interface.
constexpr DispatchMember kBrowsingFinder[] = {
    DispMethodWithResult<&IDictionaryBrowsingFinder::GetDictionaryBrowsingInterface>(
        "GetDictionaryBrowsingInterface", 901),
};

}  // namespace

// Defines the DispatchTableOf overload that the interface type picks at compile time. For
// IFinePOSInfo and kFinePOS it joins &IID_IFinePOSInfo, the text "IFinePOSInfo" and those rows.
// The table is a static constant, so the returned reference stays valid for the whole run. The
// functions stand outside the unnamed namespace so that other files can link to them, while the
// row arrays stay private to this one.
#define ENGINE_DISPATCH_TABLE(Interface, rows)                                         \
  const DispatchTable& DispatchTableOf(std::type_identity<Interface>) {                \
    static constexpr DispatchTable table{&IID_##Interface, #Interface, rows, nullptr}; \
    return table;                                                                      \
  }

// The row arrays share one element type, so a line that pairs an interface with the rows of
// another still compiles; check the pairs by eye. Where there are several versions, the interface
// without a digit goes with the rows ending in 1. A new row array needs its own line here, or
// nothing can reach it.
ENGINE_DISPATCH_TABLE(ITranslationEngine3, kEngine3)
ENGINE_DISPATCH_TABLE(ITranslationEngine2, kEngine2)
ENGINE_DISPATCH_TABLE(ITranslationEngine, kEngine1)
ENGINE_DISPATCH_TABLE(IAlternateWord3, kAlternateWord3)
ENGINE_DISPATCH_TABLE(IAlternateWord2, kAlternateWord2)
ENGINE_DISPATCH_TABLE(IAlternateWord, kAlternateWord1)
ENGINE_DISPATCH_TABLE(ISentenceEndFinder, kSentenceEnd1)
ENGINE_DISPATCH_TABLE(ISentenceEndFinder2, kSentenceEnd2)
ENGINE_DISPATCH_TABLE(ISentenceEndFinder3, kSentenceEnd3)
ENGINE_DISPATCH_TABLE(IAlternateTranslation, kAlternateTranslation1)
ENGINE_DISPATCH_TABLE(IAlternateTranslation2, kAlternateTranslation2)
ENGINE_DISPATCH_TABLE(IScanForUndefinedWords, kUndefinedWords)
ENGINE_DISPATCH_TABLE(IPOSSettingRegistry, kPOSSettings)
ENGINE_DISPATCH_TABLE(IFinePOSInfo, kFinePOS)
ENGINE_DISPATCH_TABLE(IFeaturesSupported, kFeatures)
ENGINE_DISPATCH_TABLE(ITranslationContextProducer, kContextProducer)
ENGINE_DISPATCH_TABLE(IQuenbrookFileAnalyzer, kFileAnalyzer)
ENGINE_DISPATCH_TABLE(IDictionaryBrowsingFinder, kBrowsingFinder)

#undef ENGINE_DISPATCH_TABLE
