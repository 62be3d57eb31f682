// The default preference pairs.
#include "server/preferences/PreferenceTags.h"

#include "core/preferences/PreferencesHolder.h"

#include <array>

namespace {

// The size must follow the list: with 18 left in place, a removed line would leave a pair with an
// empty tag at the end, while an added one would not compile.
constexpr std::array<PreferencePair, 18> kDefaultPairs = {{
    {u"Dictionary_0", kDefaultSystemDictionaryLocator},
    // The empty locator ends the list after the system dictionary.
    {u"Dictionary_1", u""},
    {kTranslationSpeedTag, u"Balanced"},
    {kUseLearningTag, u"0"},
    {kHTMLTag, u"0"},
    {kSGMLTag, u"0"},
    {kPolitenessTag, u"Polite"},
    {kImperativePluralityTag, u"Singular"},
    {kTransDialogTag, u"0"},
    {kInputTextDomainTypeTag, u"Technical"},
    {kLearningStrengthTag, u"Normal"},
    {kAutomaticallyAdjustLearningTag, u"1"},
    {kShowGLOMsTag, u"0"},
    {kHonorPriorityTag, u"1"},
    {kUseFuzzyTag, u"0"},
    {kAllowFuzzyMatchOfAnyFormalityTag, u"0"},
    {kFuzzyStrengthTag, u"Closest"},
    {kHandleInputEMailPrefixesTag, u"1"},
}};

}  // namespace

std::u16string DictionaryTag(int32_t number) {
  std::u16string tag(kDictionaryTagPrefix);
  // std::to_string gives plain ASCII characters, whose codes are the same in UTF-16, so a cast is
  // enough: 12 gives "Dictionary_12".
  for (char digit : std::to_string(number)) tag.push_back(static_cast<char16_t>(digit));
  return tag;
}

// The span views an array that lives as long as the program, so callers may keep it.
std::span<const PreferencePair> DefaultPreferencePairs() { return kDefaultPairs; }

void FillDefaultPreferences(platform::IUnknown* preferences) {
  const PreferencesHolder holder = MakePreferencesHolder(preferences);
  // Nothing is rolled back here: when a write throws, the pairs before it have already been
  // written.
  for (const PreferencePair& pair : kDefaultPairs) holder.WriteText(pair.tag, pair.value);
}
