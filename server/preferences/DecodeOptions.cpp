// Preference tags to decoded settings.
#include "server/preferences/DecodeOptions.h"

#include "core/preferences/PreferencesHolder.h"
#include "server/preferences/DictionaryOpeners.h"
#include "server/preferences/PreferenceTags.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace {

// Pairs one accepted spelling with the number stored for it. The text is only a view; the tables
// below build it from string literals, which outlive every call.
struct Keyword {
  std::string_view text;
  int32_t value;
};

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Only A to Z are folded, by adding 32 ('A' is 65, 'a' is 97), so the result does not depend
    // on the locale and bytes outside ASCII have to match exactly.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The first keyword that the tag's text matches sets the field; an empty text or one that
// matches nothing leaves it as it is.
void DecodeKeyword(const PreferencesHolder& holder, std::u16string_view tag,
                   std::initializer_list<Keyword> keywords, int32_t& field) {
  const std::string text = GetPreferenceText(holder, tag);
  if (text.empty()) return;
  for (const Keyword& keyword : keywords) {
    if (EqualIgnoringAsciiCase(text, keyword.text)) {
      field = keyword.value;
      return;
    }
  }
}

}  // namespace

DecorePrefs& DecodeOptions(DecorePrefsCache& cache, DecorePrefs& out,
                           platform::IUnknown* preferences, platform::IDispatch* errorInterface) {
  // Starting from a fresh record is what gives an absent or unknown keyword its default; without
  // it, values from an earlier decode into the same record would show through.
  out = DecorePrefs();
  const PreferencesHolder holder = MakePreferencesHolder(preferences);
  PreferencesDictionarySet& set = cache.dictionarySet;
  if (!set.dictionariesOpened) {
    OpenDictionarySet(cache, preferences, errorInterface);
    // Set only after the opening has returned, so that a throw makes the next decode try again
    // instead of running with a half-filled set.
    set.dictionariesOpened = true;
  }
  // Taken after the opening step, since before it the set may still be empty. The record gets its
  // own handles, separate from those in the cache.
  out.dictionaries = set.dictionaries;
  out.pendingDictionaries = set.pendingDictionaries;

  // "faster" gives 75; "Quick" matches nothing and keeps the default. The scale falls from 100 for
  // speed to 0 for quality.
  DecodeKeyword(holder, kTranslationSpeedTag,
                {{"Fastest", 100}, {"Faster", 75}, {"Balanced", 50}, {"Better", 25}, {"Best", 0}},
                out.translationSpeed);
  // Whole texts are compared, so "Polite" gives 5 and is not caught by the earlier "SpainPolite",
  // which gives 1.
  DecodeKeyword(holder, kPolitenessTag,
                {{"SpainInformal", 0},
                 {"SpainPolite", 1},
                 {"ArgentinaInformal", 2},
                 {"ArgentinaPolite", 3},
                 {"Informal", 4},
                 {"Polite", 5}},
                out.politeness);
  DecodeKeyword(holder, kImperativePluralityTag, {{"Plural", 1}, {"Singular", 0}},
                out.imperativePlurality);
  DecodeKeyword(holder, kInputTextDomainTypeTag,
                {{"General", kInputTextDomainGeneral}, {"Technical", kInputTextDomainTechnical}},
                out.inputTextDomainType);
  // A constant here: the learning-strength tag has no influence on the decoded record.
  out.learningStrength = 1;
  out.showGLOMs = holder.ReadFlag(kShowGLOMsTag);
  DecodeKeyword(holder, kProperNounsTag, {{"English", 0}, {"Japanese", 1}, {"JapEng", 2}},
                out.properNounMode);
  // The two honour-priority bytes are two separate readings of one tag.
  out.honorPriorityA = holder.ReadFlag(kHonorPriorityTag);
  out.honorPriorityB = holder.ReadFlag(kHonorPriorityTag);
  out.useFuzzy = holder.ReadFlag(kUseFuzzyTag);
  out.fuzzyOfAnyFormality = holder.ReadFlag(kAllowFuzzyMatchOfAnyFormalityTag);
  DecodeKeyword(holder, kFuzzyStrengthTag,
                {{"Loose", 50}, {"Similar", 60}, {"Close", 70}, {"Closest", 85}},
                out.fuzzyStrength);
  return out;
}
