// The classes and interfaces of the engine's type library, in the library's order.
#include "server/typelib/TypeLibraryDescription.h"

#include <type_traits>
#include <vector>

#include "platform/storage/PersistStream.h"
#include "server/IDictionaryBrowsing.h"
#include "server/IDictionaryBrowsingSchema.h"
#include "server/IDictionaryLookupResultEntry.h"
#include "server/IInternalObjectIdentification.h"
#include "server/ISimpleTranslationProgress.h"
#include "server/ITranslationError.h"
#include "server/IUDValidationErrorDetails.h"
#include "server/TypeLibrary.h"
#include "server/typelib/IAlternateTranslation.h"
#include "server/typelib/IAlternateWord.h"
#include "server/typelib/IAlternateWordsInfo.h"
#include "server/typelib/IBackgroundTranslation.h"
#include "server/typelib/ICachedDecorePrefs.h"
#include "server/typelib/IDictionaryBrowsingFinder.h"
#include "server/typelib/IFeaturesSupported.h"
#include "server/typelib/IFinePOSInfo.h"
#include "server/typelib/IPOSSettingRegistry.h"
#include "server/typelib/IQuenbrookFileAnalyzer.h"
#include "server/typelib/IScanForUndefinedWords.h"
#include "server/typelib/ISentenceEndFinder.h"
#include "server/typelib/ITranslationContext.h"
#include "server/typelib/ITranslationContextProducer.h"
#include "server/typelib/ITranslationEngine.h"
#include "server/typelib/ITranslationEngineSpecification.h"
#include "server/typelib/ITranslationPreferencesDispatch.h"
#include "server/typelib/ITranslationSink.h"
#include "server/typelib/ITranslationSource.h"

using namespace platform;

namespace {

// Holds the engine's type library as data: three classes, each with a list of interface names, and
// one list that gives each interface its id, dispatch table and C++ type. The two halves are
// joined by name alone, so a reader takes a name from a class and passes it to
// FindLibraryInterface. The class data is constant, while the interface list is built on first use
// and then kept. Callers therefore receive spans and pointers into shared storage and own nothing.
constexpr std::string_view kPreferencesInterfaces[] = {
    "ITranslationPreferences2", "ITranslationPreferences",       "IPersistStorage",
    "IPersistStream",           "IInternalObjectIdentification", "ICachedDecorePrefs",
};

// IAlternateWord is listed although the engine object does not answer it.
constexpr std::string_view kEngineInterfaces[] = {
    "ITranslationEngine3",    "ITranslationEngine2",
    "ITranslationEngine",     "IAlternateWord3",
    "IAlternateWord2",        "IAlternateWord",
    "ISentenceEndFinder",     "ISentenceEndFinder2",
    "ISentenceEndFinder3",    "IAlternateTranslation",
    "IAlternateTranslation2", "IScanForUndefinedWords",
    "IPOSSettingRegistry",    "IFinePOSInfo",
    "IFeaturesSupported",     "ITranslationContextProducer",
    "IQuenbrookFileAnalyzer", "IDictionaryBrowsingFinder",
};

// These 26 interfaces appear in neither of the other two class lists. A name added here also needs
// an entry in BuildInterfaces, otherwise FindLibraryInterface returns null for it. The order
// matters too, since the first name is the class's default interface.
constexpr std::string_view kListingInterfaces[] = {
    "IBackgroundTranslation2",
    "IBackgroundTranslation",
    "ISimpleTranslationProgress",
    "ITranslationSource",
    "ITranslationSink",
    "IPOSSettingTranslationSource",
    "ITranslationError",
    "IAlternateWordsInfo2",
    "IAlternateWordsInfo",
    "ITranslationEngineSpecification",
    "IQuenbrookSGMLDocument",
    "IDictionaryBrowsing",
    "IDictionaryBrowsing_Lookup",
    "IDictionaryBrowsingSchema",
    "IDictionaryLookupResultEntry",
    "IDictionaryLookupResultEntry_LearningData",
    "IDictionaryLookupResultEntry_UDEntry",
    "IDictionaryBrowsing_EntryDetailsView",
    "IDictionaryBrowsing_DictionaryInfo",
    "IDictionaryBrowsing_InflectionHelper",
    "IDictionaryBrowsing_Learning",
    "IDictionaryBrowsing_UDEditing",
    "IDictionaryBrowsing_ExportImport",
    "IUDValidationErrorDetails",
    "IDictionaryLookupResultEntry_UDEntry_ES",
    "IDictionaryBrowsing_DictionaryWatcher",
};

// The interface lists are spans over the constant arrays above, so nothing is copied. Their first
// names make ITranslationPreferences2 and ITranslationEngine3 the default interfaces of the first
// two classes.
constexpr LibraryCoclass kCoclasses[] = {
    {"TranslationPreferences", &CLSID_TranslationPreferences, /*creatable=*/true,
     /*hidden=*/true, "TranslationPreferences Class", kPreferencesInterfaces},
    {"TranslationEngine", &CLSID_TranslationEngine, /*creatable=*/true, /*hidden=*/false,
     "TranslationEngine Class", kEngineInterfaces},
    {"BogusHackToAssureInterfacesInTypeLib", &CLSID_BogusHackToAssureInterfacesInTypeLib,
     /*creatable=*/true, /*hidden=*/true, "", kListingInterfaces},
};

// For interfaces that also answer late-bound calls. Interface needs both an InterfaceIdOf and a
// DispatchTableOf overload, or the build fails. The name is not checked against the type, so a
// misspelling compiles and shows up only as a failed lookup. It is kept as a view, so pass a
// string literal.
template <class Interface>
LibraryInterface Dual(std::string_view name, bool hidden = false) {
  return {name, &InterfaceIdOf(std::type_identity<Interface>()),
          &DispatchTableOf(std::type_identity<Interface>()), hidden, &typeid(Interface)};
}

// For interfaces without late binding: the null dispatch pointer is how readers of the list
// recognize them. The C++ type is still recorded, unlike for the two storage interfaces, whose
// entries leave it null.
template <class Interface>
LibraryInterface UnknownBased(std::string_view name, bool hidden = false) {
  return {name, &InterfaceIdOf(std::type_identity<Interface>()), nullptr, hidden,
          &typeid(Interface)};
}

// InterfaceIdOf and DispatchTableOf are not constexpr, so this list has to be built at run time,
// unlike the class lists.
std::vector<LibraryInterface> BuildInterfaces() {
  // The entries follow the class lists in order: 6 for the preferences, 18 for the engine, then 26
  // for the listing class. IStringArrayTranslationContext stands between the last two groups and
  // belongs to no class, which makes 51. Keep one entry per name, because a lookup stops at the
  // first match.
  return {
      Dual<ITranslationPreferences2>("ITranslationPreferences2"),
      Dual<ITranslationPreferences>("ITranslationPreferences"),
      {"IPersistStorage", &IID_IPersistStorage, nullptr, false},
      {"IPersistStream", &IID_IPersistStream, nullptr, false},
      UnknownBased<IInternalObjectIdentification>("IInternalObjectIdentification"),
      UnknownBased<ICachedDecorePrefs>("ICachedDecorePrefs", /*hidden=*/true),
      Dual<ITranslationEngine3>("ITranslationEngine3"),
      Dual<ITranslationEngine2>("ITranslationEngine2"),
      Dual<ITranslationEngine>("ITranslationEngine"),
      Dual<IAlternateWord3>("IAlternateWord3"),
      Dual<IAlternateWord2>("IAlternateWord2"),
      Dual<IAlternateWord>("IAlternateWord"),
      Dual<ISentenceEndFinder>("ISentenceEndFinder"),
      Dual<ISentenceEndFinder2>("ISentenceEndFinder2"),
      Dual<ISentenceEndFinder3>("ISentenceEndFinder3"),
      Dual<IAlternateTranslation>("IAlternateTranslation"),
      Dual<IAlternateTranslation2>("IAlternateTranslation2"),
      Dual<IScanForUndefinedWords>("IScanForUndefinedWords"),
      Dual<IPOSSettingRegistry>("IPOSSettingRegistry"),
      Dual<IFinePOSInfo>("IFinePOSInfo"),
      Dual<IFeaturesSupported>("IFeaturesSupported"),
      Dual<ITranslationContextProducer>("ITranslationContextProducer"),
      Dual<IQuenbrookFileAnalyzer>("IQuenbrookFileAnalyzer"),
      Dual<IDictionaryBrowsingFinder>("IDictionaryBrowsingFinder"),
      Dual<IStringArrayTranslationContext>("IStringArrayTranslationContext", /*hidden=*/true),
      Dual<IBackgroundTranslation2>("IBackgroundTranslation2"),
      Dual<IBackgroundTranslation>("IBackgroundTranslation"),
      Dual<ISimpleTranslationProgress>("ISimpleTranslationProgress"),
      Dual<ITranslationSource>("ITranslationSource"),
      Dual<ITranslationSink>("ITranslationSink"),
      Dual<IPOSSettingTranslationSource>("IPOSSettingTranslationSource"),
      Dual<ITranslationError>("ITranslationError"),
      Dual<IAlternateWordsInfo2>("IAlternateWordsInfo2"),
      Dual<IAlternateWordsInfo>("IAlternateWordsInfo"),
      Dual<ITranslationEngineSpecification>("ITranslationEngineSpecification"),
      Dual<IQuenbrookSGMLDocument>("IQuenbrookSGMLDocument"),
      Dual<IDictionaryBrowsing>("IDictionaryBrowsing"),
      Dual<IDictionaryBrowsing_Lookup>("IDictionaryBrowsing_Lookup"),
      Dual<IDictionaryBrowsingSchema>("IDictionaryBrowsingSchema"),
      Dual<IDictionaryLookupResultEntry>("IDictionaryLookupResultEntry"),
      Dual<IDictionaryLookupResultEntry_LearningData>("IDictionaryLookupResultEntry_LearningData"),
      Dual<IDictionaryLookupResultEntry_UDEntry>("IDictionaryLookupResultEntry_UDEntry"),
      Dual<IDictionaryBrowsing_EntryDetailsView>("IDictionaryBrowsing_EntryDetailsView"),
      Dual<IDictionaryBrowsing_DictionaryInfo>("IDictionaryBrowsing_DictionaryInfo"),
      Dual<IDictionaryBrowsing_InflectionHelper>("IDictionaryBrowsing_InflectionHelper"),
      Dual<IDictionaryBrowsing_Learning>("IDictionaryBrowsing_Learning"),
      Dual<IDictionaryBrowsing_UDEditing>("IDictionaryBrowsing_UDEditing"),
      Dual<IDictionaryBrowsing_ExportImport>("IDictionaryBrowsing_ExportImport"),
      Dual<IUDValidationErrorDetails>("IUDValidationErrorDetails"),
      Dual<IDictionaryLookupResultEntry_UDEntry_ES>("IDictionaryLookupResultEntry_UDEntry_ES"),
      Dual<IDictionaryBrowsing_DictionaryWatcher>("IDictionaryBrowsing_DictionaryWatcher"),
  };
}

}  // namespace

// Needs no setup, since the span points at constant data.
std::span<const LibraryCoclass> TypeLibraryCoclasses() { return kCoclasses; }

std::span<const LibraryInterface> TypeLibraryInterfaces() {
  // Built by the first call, and the language makes that safe when several threads arrive
  // together. The vector is const and never grows, so pointers to its elements stay valid after
  // later calls.
  static const std::vector<LibraryInterface> interfaces = BuildInterfaces();
  return interfaces;
}

// A case-sensitive scan from the front. "IStringArrayTranslationContext" is found as the 25th
// entry although no class lists it, while "IFancyTranslationSink" gives null because the library
// does not describe it.
const LibraryInterface* FindLibraryInterface(std::string_view name) {
  // The loop variable has to be a reference: the address returned below must be that of the stored
  // entry, and a copy would be gone once the function returns.
  for (const LibraryInterface& entry : TypeLibraryInterfaces()) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

// Compares the class name only, not the help text: "TranslationEngine" matches the second class,
// "TranslationEngine Class" matches none. The result points into constant data, so it stays valid
// and must not be freed.
const LibraryCoclass* FindLibraryCoclass(std::string_view name) {
  for (const LibraryCoclass& coclass : kCoclasses) {
    if (coclass.name == name) return &coclass;
  }
  return nullptr;
}
