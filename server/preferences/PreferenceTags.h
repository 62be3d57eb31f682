// The preference tags that the engine reads, and the default pairs that a new engine's
// preferences object is given.
#pragma once

#include "platform/Com.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Dictionary_0, Dictionary_1, ...: the dictionary locators, up to the first absent or empty one.
inline constexpr std::u16string_view kDictionaryTagPrefix = u"Dictionary_";
inline constexpr std::u16string_view kTranslationSpeedTag = u"TranslationSpeed";
inline constexpr std::u16string_view kUseLearningTag = u"UseLearning";
inline constexpr std::u16string_view kLearningDirectoryTag = u"LearningDirectory";
inline constexpr std::u16string_view kHTMLTag = u"HTML";
inline constexpr std::u16string_view kSGMLTag = u"SGML";
inline constexpr std::u16string_view kPolitenessTag = u"Politeness";
inline constexpr std::u16string_view kImperativePluralityTag = u"ImperativePlurality";
inline constexpr std::u16string_view kTransDialogTag = u"TransDialog";
inline constexpr std::u16string_view kInputTextDomainTypeTag = u"InputTextDomainType";
inline constexpr std::u16string_view kLearningStrengthTag = u"LearningStrength";
inline constexpr std::u16string_view kAutomaticallyAdjustLearningTag =
    u"AutomaticallyAdjustLearningValuesBasedOnUserActions";
inline constexpr std::u16string_view kShowGLOMsTag = u"ShowGLOMs";
inline constexpr std::u16string_view kHonorPriorityTag = u"HonorPriority";
inline constexpr std::u16string_view kUseFuzzyTag = u"UseFuzzy";
inline constexpr std::u16string_view kAllowFuzzyMatchOfAnyFormalityTag =
    u"AllowFuzzyMatchOfAnyFormality";
inline constexpr std::u16string_view kFuzzyStrengthTag = u"FuzzyStrength";
inline constexpr std::u16string_view kHandleInputEMailPrefixesTag = u"HandleInputEMailPrefixes";
inline constexpr std::u16string_view kProperNounsTag = u"ProperNouns";
inline constexpr std::u16string_view kHTMLBaseURLTag = u"HTMLBaseURL";
// The name of the character set in which the client writes the translated HTML document (for
// example "utf-8"); the document's character-set declaration is made to name it.
inline constexpr std::u16string_view kHTMLCharsetTag = u"HTMLCharset";
inline constexpr std::u16string_view kSGMLPublicDocTypeIDTag = u"SGMLPublicDocTypeID";

// The locator of the system dictionary that ships with the program.
inline constexpr std::u16string_view kDefaultSystemDictionaryLocator =
    u"builtin://Quenbrook E to S Dictionary.sdes";

// "Dictionary_" followed by the number in decimal.
std::u16string DictionaryTag(int32_t number);

struct PreferencePair {
  std::u16string_view tag;
  std::u16string_view value;
};

// The default pairs, in the order in which they are written.
std::span<const PreferencePair> DefaultPreferencePairs();

// Writes the default pairs into the preferences object, one at a time in their order, through
// ITranslationPreferences2 or else ITranslationPreferences. The first failing write ends it with
// its HRESULT thrown as an int32_t; an object with neither interface throws E_NOINTERFACE.
void FillDefaultPreferences(platform::IUnknown* preferences);
