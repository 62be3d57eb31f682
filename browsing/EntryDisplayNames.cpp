// Display names of stored entry codes.
#include "browsing/EntryDisplayNames.h"

#include "core/text/WideNarrow.h"

#include <array>
#include <utility>

namespace {

// substr shortens the range when text is shorter than prefix, so "PR" against "PRN" compares
// unequal instead of reading past the end.
bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Compares characters directly because std::isdigit is undefined for negative char values.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whole codes are compared, so "VT07" and "VT07e" get different names. A verb code not in the
// table, such as "VT02", reads "Special".
std::u16string VerbSubPOS(std::string_view code) {
  static constexpr std::array<std::pair<std::string_view, const char16_t*>, 8> kVerbs = {{
      {"VT01", u"Transitive"},
      {"VT03", u"Transitive/Preposition"},
      {"VT07", u"Transitive/Particle"},
      {"VT07e", u"Transitive/Particle/Preposition"},
      {"VT16", u"TransitiveReporting"},
      {"VI01", u"Intransitive"},
      {"VI03", u"Intransitive/Preposition"},
      {"VI04", u"Intransitive/Particle/Preposition"},
  }};
  for (const auto& [name, subPos] : kVerbs) {
    if (code == name) return subPos;
  }
  return u"Special";
}

// Each length test guards the index after it. "00010" gives "Adjectivish" and "00001" gives
// "Adverbish"; with '1' at both positions the first test wins.
std::u16string PrepositionSubPOS(const char* codes) {
  if (codes == nullptr) return u"Unknown";
  const std::string_view s(codes);
  if (s.size() > 3 && s[3] == '1') return u"Adjectivish";
  if (s.size() > 4 && s[4] == '1') return u"Adverbish";
  return u"Unknown";
}

// The digit is required: "VT07" passes, but "VI" is too short and "VTX" has a letter there, so
// both end up as "Special" in GrammarCodeToPOSNames.
bool IsVerbCode(std::string_view code) {
  return code.size() >= 3 && code[0] == 'V' && (code[1] == 'I' || code[1] == 'T') &&
         IsDigit(code[2]);
}

std::u16string ParticleText(std::string_view particle) {
  // The view need not end in a null character, and the conversion takes a C string, so a
  // terminated copy is made first.
  std::u16string text = NarrowToWideString(std::string(particle).c_str());
  for (char16_t& c : text) {
    if (c == u'_') c = u' ';
  }
  return text;
}

}  // namespace

// The first matching branch decides. sub starts as "Unknown" and is replaced only for verbs,
// adjectives and prepositions, so "CONJ" gives "Conjunction" with "Unknown".
void GrammarCodeToPOSNames(std::string_view code, std::u16string& pos, std::u16string* subPos,
                           const char* prepositionCodes) {
  std::u16string sub = u"Unknown";
  // N codes are limited to two characters so that longer ones such as "NEG-ADV" and "NEG-LOC"
  // reach their own branches below.
  if (code == "N" || (code.size() == 2 && code[0] == 'N') || StartsWith(code, "PRN") ||
      StartsWith(code, "NEG-PRN")) {
    pos = u"Noun";
  } else if (IsVerbCode(code)) {
    pos = u"Verb";
    sub = VerbSubPOS(code);
  } else if ((StartsWith(code, "ADJ") && !StartsWith(code, "ADJUNCT")) || StartsWith(code, "QUADJ")) {
    pos = u"Adjective";
    // "ADJ04" gives "Preposition" and a bare "ADJ" gives "Plain"; the rest, such as "ADJ05" or a
    // "QUADJ" code, give "Special". "ADJUNCT" codes never get here and read "Special" as their
    // part of speech.
    sub = code == "ADJ04" ? u"Preposition" : code == "ADJ" ? u"Plain" : u"Special";
  } else if (StartsWith(code, "ADV") || StartsWith(code, "NEG-ADV")) {
    pos = u"Adverb";
  } else if (StartsWith(code, "PREP")) {
    pos = u"Preposition";
    sub = PrepositionSubPOS(prepositionCodes);
  } else if (StartsWith(code, "PP") || StartsWith(code, "LOC") || StartsWith(code, "NEG-LOC")) {
    pos = u"Prepositional Phrase";
  } else if (StartsWith(code, "CONJ") || StartsWith(code, "SCONJ")) {
    pos = u"Conjunction";
  } else {
    pos = u"Special";
  }
  if (subPos != nullptr) *subPos = std::move(sub);
}

std::u16string POSNameForGrammarCode(std::string_view code) {
  std::u16string pos;
  GrammarCodeToPOSNames(code, pos, nullptr, nullptr);
  return pos;
}

// Each inflection name tests one letter at a fixed position, counted from 0, so one record can be
// listed under several names: the letters "S2" satisfy "Singular", "3rd Person" and "Past", but
// not "Plural".
bool InflectionNameSelectsForm(std::u16string_view name, std::string_view letters) {
  // A position beyond the end counts as no match. Empty letters therefore select "Singular", which
  // only asks that the first letter is not 'P', and fail the other letter tests.
  const auto letterAt = [&](std::size_t i, char c) { return letters.size() > i && letters[i] == c; };
  if (name == u"Singular") return !letterAt(0, 'P');
  if (name == u"Plural") return letterAt(0, 'P');
  if (name == u"Infinitive") return letterAt(2, 'I');
  if (name == u"Past") return letterAt(1, '2');
  if (name == u"Past Participle") return letterAt(3, 'D');
  if (name == u"3rd Person") return letterAt(0, 'S');
  if (name == u"Present Participle") return letterAt(2, 'G');
  // These names have no letter to test, so they select a record whatever its letters are.
  static constexpr std::array<std::u16string_view, 9> kEveryForm = {
      u"Adjective Base Form",   u"Adjective Comparitive", u"Adjective Superlative",
      u"Adverb Base Form",      u"Conjunction Base Form", u"Preposition Base Form",
      u"Prepositional Phrase Base Form", u"Special POS", kMatchAnyInflection};
  for (std::u16string_view every : kEveryForm) {
    if (name == every) return true;
  }
  return false;
}

// The wildcard is tested before the table, so it is accepted even with an unknown part of speech.
// Otherwise the exact pair must be listed: "Noun" with "Past" is refused, although "Past" is valid
// for "Verb".
bool POSAcceptsSourceInflection(std::u16string_view pos, std::u16string_view name) {
  if (name == kMatchAnyInflection) return true;
  static constexpr std::array<std::pair<std::u16string_view, std::u16string_view>, 13> kAccepted = {{
      {u"Noun", u"Singular"},
      {u"Noun", u"Plural"},
      {u"Verb", u"Infinitive"},
      {u"Verb", u"Past"},
      {u"Verb", u"Past Participle"},
      {u"Verb", u"3rd Person"},
      {u"Verb", u"Present Participle"},
      {u"Adjective", u"Adjective Base Form"},
      {u"Adverb", u"Adverb Base Form"},
      {u"Preposition", u"Preposition Base Form"},
      {u"Conjunction", u"Conjunction Base Form"},
      {u"Prepositional Phrase", u"Prepositional Phrase Base Form"},
      {u"Special", u"Special POS"},
  }};
  for (const auto& [posName, inflection] : kAccepted) {
    if (posName == pos && inflection == name) return true;
  }
  return false;
}

// With code "VT07e", headword "put" and particles "up" and "with", the text is "put up with"; with
// code "N" the particles are ignored and it stays "put".
std::u16string FormTextWithParticles(const std::string& headword, std::string_view grammarCode,
                                     std::string_view particle, std::string_view secondParticle) {
  std::u16string text = NarrowToWideString(headword.c_str());
  // The test for an empty code comes first because grammarCode[0] may not be read on an empty
  // view.
  const bool carriesParticles = !grammarCode.empty() &&
                                (grammarCode[0] == 'V' || grammarCode == "ADJ04" ||
                                 grammarCode == "ADJ05" || grammarCode == "ADJ06");
  if (!carriesParticles) return text;
  for (std::string_view part : {particle, secondParticle}) {
    if (part.empty()) continue;
    text += u' ';
    text += ParticleText(part);
  }
  return text;
}

// Only the lowest bit counts: for a noun, form code 5 gives "Feminine" and 4 gives "Masculine".
std::u16string TranslationGenderName(std::u16string_view pos, uint32_t formCode) {
  if (pos != u"Noun" && pos != u"Adjective") return u"Unknown";
  return (formCode & 1u) != 0 ? u"Feminine" : u"Masculine";
}

// The caller owns the BSTR. Empty text still gives a non-null one, so callers can take null to
// mean that memory ran out.
platform::BSTR NarrowToBSTR1252(const char* text) {
  const std::u16string wide = NarrowToWideString(text);
  return platform::SysAllocStringLen(wide.data(), static_cast<uint32_t>(wide.size()));
}
