// The element and attribute names of learning-weights files, shared by their reader and writer.
#pragma once

#include <string_view>

inline constexpr std::u16string_view kLearningRootElement = u"DictionaryUserWeightsData";
inline constexpr std::u16string_view kLearningVersionAttribute = u"version";
inline constexpr std::u16string_view kLearningVersion = u"1.0";
inline constexpr std::u16string_view kLearningEntryElement = u"Entry";
inline constexpr std::u16string_view kLearningSourceTextElement = u"SourceText";
inline constexpr std::u16string_view kLearningSourceFeaturesElement = u"SourceFeatures";
inline constexpr std::u16string_view kLearningTranslationKeyElement = u"TranslationKey";
inline constexpr std::u16string_view kLearningWeightElement = u"LearningWeight";
