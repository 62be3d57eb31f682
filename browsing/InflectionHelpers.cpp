// Inflection names to form codes, and guessed word classes to names.
#include "browsing/InflectionHelpers.h"

#include "dictionary/unknown/GuessPOSFromEnding.h"
#include "dictionary/lookups/InflectedForm.h"

#include <array>
#include <utility>

// Translates between browsing names and engine codes: an inflection name is looked up in a fixed
// table, and the flags of a guessed word class are reduced to one part-of-speech name. Both
// functions fall back to a noun answer instead of reporting failure.
uint32_t InflectionNameToFormCode(std::u16string_view name) {
  static constexpr std::array<std::pair<std::u16string_view, uint32_t>, 14> kCodes = {{
      {u"Adjective Base Form", kFormAdjective},
      {u"Adverb Base Form", kFormAdverb},
      {u"Singular", kFormNounSingular},
      {u"Plural", kFormNounPlural},
      {u"Infinitive", kFormVerbInfinitive},
      {u"Past", kFormPastTense},
      {u"3rd Person", kFormThirdPersonSingular},
      {u"Present Participle", kFormPresentParticiple},
      {u"Past Participle", kFormPastParticiple},
      {u"Conjunction Base Form", kFormConjunction},
      {u"Preposition Base Form", kFormPreposition},
      {u"Prepositional Phrase Base Form", kFormPrepositionalPhrase},
      {u"Adjective Comparitive", kFormComparative},
      {u"Adjective Superlative", kFormSuperlative},
  }};
  for (const auto& [inflection, code] : kCodes) {
    if (inflection == name) return code;
  }
  return kFormNounSingular;
}

std::u16string POSNameForGuessFlags(uint16_t flags) {
  if ((flags & kWordClassAdjective) != 0) return u"Adjective";
  if ((flags & kWordClassAdverb) != 0) return u"Adverb";
  // A word flagged as both verb and noun is named a noun. The earlier tests win over both:
  // adjective and noun flags together give "Adjective".
  if ((flags & kWordClassVerb) != 0 && (flags & kWordClassNoun) == 0) return u"Verb";
  return u"Noun";
}
