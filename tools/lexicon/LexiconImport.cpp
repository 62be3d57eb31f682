// The import: pairs from the bilingual transducer, Spanish forms from the Spanish generator,
// irregular and -ed/-ing English forms from the English generator, written as dictionary source.
#include "tools/lexicon/LexiconImport.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "dictionary/morphology/AffixRule.h"
#include "dictionary/lookups/Conjugations.h"
#include "dictionary/codes/GrammarCodeTable.h"
#include "dictionary/morphology/E_Source_Morphology_Rewriter.h"
#include "tools/lexicon/AttText.h"
#include "tools/lexicon/CodePage1252.h"
#include "tools/lexicon/LexicalForm.h"
#include "tools/lexicon/LexiconImportError.h"
#include "tools/lexicon/PartOfSpeechMapping.h"
#include "tools/lexicon/PathEnumeration.h"

namespace {

// Alternatives after the first lose this much p-value each (value / 32768).
constexpr int kParaphrasePValueStep = 1024;
// The first p-value, at most, of an imported reading beside the core lexicon's everyday reading
// of the same word: it loses wherever that one parses too.
constexpr int kBesideCorePValue = -16000;
// The dictionary format's limits.
constexpr std::size_t kMaxParaphrases = 63;
constexpr std::size_t kMaxHeadwordLength = 255;

struct Pair {
  LexicalForm english;
  LexicalForm spanish;
  std::string englishText;
  std::string spanishText;
  const PartOfSpeechMapping* mapping = nullptr;
  std::size_t sequence = 0;
  std::size_t rank = 0;
};

struct GeneratedForm {
  std::vector<std::string> tags;
  std::string surface;
};
using FormsByLemma = std::unordered_map<std::string, std::vector<GeneratedForm>>;

struct Paraphrase {
  std::string translationCode;
  std::vector<std::pair<uint32_t, std::string>> forms;  // inflection key, text
  std::optional<std::pair<uint32_t, std::string>> fallback;
  std::string transferPattern;  // empty: none
  bool operator==(const Paraphrase&) const = default;
};

struct Reading {
  std::string symbol;
  std::array<std::string, 3> codes;
  int pValue = 0;
  int secondPValue = 0;
  std::string label;    // id= of a CF base
  std::string cfLabel;  // cf= of a member
  std::vector<Paraphrase> paraphrases;
};

bool HasTag(const std::vector<std::string>& tags, std::string_view tag) {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

bool IsGenderTag(std::string_view tag) { return tag == "m" || tag == "f" || tag == "mf" || tag == "GD" || tag == "nt"; }
bool IsNumberTag(std::string_view tag) { return tag == "sg" || tag == "pl" || tag == "sp" || tag == "ND"; }

// The tags other than gender and number: a generated form belongs to a reading only when these
// agree (an adjective's superlative or a determiner of another kind does not).
std::vector<std::string> ClassTags(const std::vector<std::string>& tags) {
  std::vector<std::string> kept;
  for (const std::string& tag : tags)
    if (!IsGenderTag(tag) && !IsNumberTag(tag)) kept.push_back(tag);
  return kept;
}

std::string FindTag(const std::vector<std::string>& tags, bool (*kind)(std::string_view)) {
  for (const std::string& tag : tags)
    if (kind(tag)) return tag;
  return {};
}

bool GenderFits(const std::string& formGender, bool feminine) {
  return formGender == "mf" || formGender == (feminine ? "f" : "m");
}

bool NumberFits(const std::string& formNumber, bool plural) {
  return formNumber == "sp" || formNumber == "ND" || formNumber == (plural ? "pl" : "sg");
}

std::string WithoutTildes(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '~'), text.end());
  return text;
}

// Spanish forms of a reading whose forms vary by gender and number.
std::optional<Paraphrase> NounParaphrase(const Pair& pair, const std::vector<GeneratedForm>& forms) {
  std::vector<const GeneratedForm*> nouns;
  for (const GeneratedForm& form : forms)
    if (!form.tags.empty() && form.tags[0] == "n" && ClassTags(form.tags) == ClassTags(pair.spanish.tags))
      nouns.push_back(&form);
  if (nouns.empty()) return std::nullopt;
  // The genders the generator knows; the bilingual lexicon's choice among them when it has one,
  // else all of them (it sometimes disagrees with the generator: the generator is right).
  std::vector<std::string> available;
  for (const GeneratedForm* form : nouns) {
    const std::string gender = FindTag(form->tags, IsGenderTag);
    if (std::find(available.begin(), available.end(), gender) == available.end()) available.push_back(gender);
  }
  const std::string wanted = FindTag(pair.spanish.tags, IsGenderTag);
  std::vector<std::string> genders = available;
  if ((wanted == "m" || wanted == "f" || wanted == "mf") && HasTag(available, wanted)) genders = {wanted};
  const bool both = HasTag(genders, "m") && HasTag(genders, "f");
  const auto find = [&](bool feminine, bool plural) -> const GeneratedForm* {
    for (const GeneratedForm* form : nouns) {
      const std::string gender = FindTag(form->tags, IsGenderTag);
      if (!HasTag(genders, gender)) continue;
      if (both && !GenderFits(gender, feminine)) continue;
      if (NumberFits(FindTag(form->tags, IsNumberTag), plural)) return form;
    }
    return nullptr;
  };
  const bool hasSingular = find(false, false) != nullptr || find(true, false) != nullptr;
  const bool hasPlural = find(false, true) != nullptr || find(true, true) != nullptr;
  Paraphrase paraphrase;
  // A common-gender form serves a reading that the bilingual lexicon gives one gender.
  const bool feminineOnly = (genders.size() == 1 && genders[0] == "f") ||
                            (wanted == "f" && genders.size() == 1 && genders[0] == "mf");
  paraphrase.translationCode = std::string("N") + (feminineOnly ? "F" : "M") + (hasSingular ? "S0" : "P3");
  for (uint32_t key = 0; key < 4; ++key) {
    const GeneratedForm* form = find((key & 1) != 0, (key & 2) != 0);
    if (form != nullptr) paraphrase.forms.emplace_back(key, WithoutTildes(form->surface));
  }
  if (paraphrase.forms.empty()) return std::nullopt;
  // A noun of one number answers every key with the forms it has: a plural-only noun also
  // under the base key, and the fallback for the keys of the other number.
  if (!hasSingular) paraphrase.forms.insert(paraphrase.forms.begin(), {0, paraphrase.forms.front().second});
  if (!hasSingular || !hasPlural) paraphrase.fallback = paraphrase.forms.front();
  return paraphrase;
}

std::optional<Paraphrase> AgreeingParaphrase(const Pair& pair, const std::vector<GeneratedForm>& forms,
                                             const std::string& translationCode) {
  const std::vector<std::string> classTags = ClassTags(pair.spanish.tags);
  Paraphrase paraphrase;
  paraphrase.translationCode = translationCode;
  for (uint32_t key = 0; key < 4; ++key) {
    for (const GeneratedForm& form : forms) {
      if (ClassTags(form.tags) != classTags) continue;
      if (!GenderFits(FindTag(form.tags, IsGenderTag), (key & 1) != 0)) continue;
      if (!NumberFits(FindTag(form.tags, IsNumberTag), (key & 2) != 0)) continue;
      paraphrase.forms.emplace_back(key, WithoutTildes(form.surface));
      break;
    }
  }
  if (paraphrase.forms.empty()) return std::nullopt;
  return paraphrase;
}

std::optional<Paraphrase> VerbParaphrase(const Pair& pair, const std::vector<GeneratedForm>& forms,
                                         const std::string& translationCode) {
  std::vector<std::string> wanted = pair.spanish.tags;
  wanted.push_back("inf");
  for (const GeneratedForm& form : forms) {
    if (form.tags != wanted) continue;
    Paraphrase paraphrase;
    paraphrase.translationCode = translationCode;
    // The generator gives a pronominal verb bare; the translation form carries its clitic in
    // front, as the engine writes reflexive infinitives ("se quejar").
    const std::string infinitive = WithoutTildes(form.surface);
    if (HasTag(pair.spanish.tags, "pron")) {
      paraphrase.forms.emplace_back(0, "se " + infinitive);
      return paraphrase;
    }
    // A verb of several words ("tener lugar", "dar la bienvenida") is its verb alone, which takes
    // the endings, and a transfer pattern that puts the other words right after it.
    std::string rest;
    const std::string verb = SplitVerbOfSeveralWords(infinitive, rest);
    paraphrase.forms.emplace_back(0, verb);
    if (!rest.empty()) paraphrase.transferPattern = "*:-" + rest;
    return paraphrase;
  }
  return std::nullopt;
}

std::string RowTranslationCode(const PartOfSpeechMapping& mapping) {
  if (mapping.row.empty()) return std::string(mapping.translationCode);
  const GrammarCodeRecord* row = FindGrammarCodeRecord(std::string(mapping.row).c_str());
  return row == nullptr ? std::string() : std::string(row->translationCode);
}

std::optional<Paraphrase> MakeParaphrase(const Pair& pair, const FormsByLemma& spanishForms) {
  const PartOfSpeechMapping& mapping = *pair.mapping;
  const auto found = spanishForms.find(pair.spanish.lemma);
  static const std::vector<GeneratedForm> kNone;
  const std::vector<GeneratedForm>& forms = found == spanishForms.end() ? kNone : found->second;
  switch (mapping.kind) {
    case SpanishFormKind::kNoun:
      return NounParaphrase(pair, forms);
    case SpanishFormKind::kAgreeing:
      return AgreeingParaphrase(pair, forms, RowTranslationCode(mapping));
    case SpanishFormKind::kVerb:
      return VerbParaphrase(pair, forms, RowTranslationCode(mapping));
    case SpanishFormKind::kProperNoun: {
      Paraphrase paraphrase;
      paraphrase.translationCode = HasTag(pair.spanish.tags, "f") ? "NFS0" : "NMS0";
      paraphrase.forms.emplace_back(0, LemmaText(pair.spanish.lemma));
      return paraphrase;
    }
    case SpanishFormKind::kInvariable: {
      Paraphrase paraphrase;
      paraphrase.translationCode = RowTranslationCode(mapping);
      paraphrase.forms.emplace_back(0, LemmaText(pair.spanish.lemma));
      return paraphrase;
    }
  }
  return std::nullopt;
}

// A reading's grammar symbol, codes and p-value from a grammar-code row, as a run-time entry
// made from that row would have them ("#" in code string 1 stands for the word).
Reading ReadingFromRow(std::string_view rowName, const std::string& word) {
  const GrammarCodeRecord* row = FindGrammarCodeRecord(std::string(rowName).c_str());
  if (row == nullptr) throw LexiconImportError("no grammar-code row \"" + std::string(rowName) + "\"");
  Reading reading;
  reading.symbol = row->grammarSymbolName;
  for (std::size_t i = 0; i < 3; ++i) reading.codes[i] = row->codes[i];
  if (reading.codes[0] == "#") reading.codes[0] = word.substr(0, 24);
  reading.pValue = row->pValue;
  return reading;
}

Reading ReadingFor(const PartOfSpeechMapping& mapping, const std::string& word) {
  if (!mapping.row.empty()) return ReadingFromRow(mapping.row, word);
  Reading reading;
  reading.symbol = std::string(mapping.symbol);
  return reading;
}

struct Override {
  std::string englishLemma;
  std::string tag;
  std::string spanishLemma;
  std::string line;
  bool used = false;
};

std::vector<Override> ParseOverrides(const std::string& text, const std::string& name) {
  std::vector<Override> overrides;
  std::size_t lineNumber = 0, start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    const std::size_t equals = line.find(" = ");
    LexicalForm english;
    const auto trim = [](std::string s) {
      const std::size_t a = s.find_first_not_of(" \t");
      const std::size_t b = s.find_last_not_of(" \t");
      return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
    };
    if (equals == std::string::npos || !ParseLexicalForm(trim(line.substr(0, equals)), english) ||
        english.tags.size() != 1 || trim(line.substr(equals + 3)).empty()) {
      throw LexiconImportError(name + ":" + std::to_string(lineNumber) +
                               ": expected \"english<pos> = spanish\" in \"" + line + "\"");
    }
    overrides.push_back({english.lemma, english.tags[0], trim(line.substr(equals + 3)), trim(line)});
  }
  return overrides;
}

// Enumerates every section of a printed transducer, noting what the cuts and the guard left out.
void EnumerateTransducer(const std::string& text, const std::string& name, const ArcFilter& cut,
                         const PathVisitor& visit, LexiconImportCounts& counts) {
  const std::vector<AttSection> sections = ParseAttText(text, name);
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const EnumerationReport report = EnumeratePaths(sections[i], EnumerationLimits(), cut, visit);
    const std::string where = name + " section " + std::to_string(i + 1);
    if (report.skipped) {
      counts.skippedSections.push_back(where + ": skipped, " + std::to_string(report.countedPaths) +
                                       " paths over " + std::to_string(sections[i].arcs.size()) +
                                       " arcs");
    } else if (report.cyclicStates != 0) {
      counts.skippedSections.push_back(where + ": " + std::to_string(report.cyclicStates) +
                                       " states on cycles cut");
    }
  }
}

std::string Quote(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

bool UsableText(const std::string& text) {
  return !text.empty() && text.size() <= kMaxHeadwordLength && FitsCodePage1252(text);
}

// Whether the English suffix rules take the form back to the base (as they take "cities" to
// "city"); the rewriting dictionary then finds the form without an entry of its own.
bool AffixRulesReach(const std::string& form, const std::string& base) {
  uint32_t cursor = 0;
  std::string candidate;
  const AffixTemplate* affixTemplate = nullptr;
  while (true) {
    NextAffixRuleResult(cursor, form.c_str(), candidate, affixTemplate);
    if (candidate.empty()) return false;
    if (candidate == base) return true;
  }
}

// The English spelling variants that the rewriting dictionary looks up besides a word.
std::vector<std::string> SpellingVariants(const std::string& word) {
  struct Collector : E_Source_Morphology_Rewriter::Output {
    std::vector<std::string> variants;
    void AddVariant(const char* variant) override { variants.emplace_back(variant); }
  } collector;
  if (word.size() + 1 < kSpellingVariantBufferSize) AnalyzeEnglishSpelling(word.c_str(), collector);
  return collector.variants;
}

// The English words of a reading besides its headword: other spellings of the base form (row
// empty: the member takes the base's codes) and inflected forms (by grammar-code row).
struct EnglishWord {
  std::string row;
  std::string text;
};

std::vector<EnglishWord> EnglishWords(const Pair& pair, const FormsByLemma& englishForms) {
  std::vector<EnglishWord> words;
  const std::string& pos = pair.english.tags[0];
  auto found = englishForms.find(pair.english.lemma);
  // A verb of several words that the analyser knows only word by word ("carry# out", "point#
  // out") takes the forms of its first word with the rest after them ("carried out").
  std::string rest;
  if (found == englishForms.end() && pos == "vblex" && !LemmaTail(pair.english.lemma).empty()) {
    found = englishForms.find(std::string(LemmaHead(pair.english.lemma)));
    rest = std::string(LemmaTail(pair.english.lemma));
  }
  if (found == englishForms.end()) return words;
  const auto formsWith = [&](std::vector<std::string> tags) {
    std::vector<std::string> surfaces;
    for (const GeneratedForm& form : found->second)
      if (form.tags == tags && std::find(surfaces.begin(), surfaces.end(), form.surface + rest) == surfaces.end())
        surfaces.push_back(form.surface + rest);
    return surfaces;
  };
  std::vector<std::string> bases;
  if (pos == "n") {
    bases = formsWith({"n", "sg"});
    for (const std::string& both : formsWith({"n", "sp"})) bases.push_back(both);
  } else if (pos == "vblex") {
    bases = formsWith({"vblex", "inf"});
  } else {
    bases = formsWith({pos});
  }
  for (const std::string& base : bases) words.push_back({"", base});
  if (pos == "n") {
    if (HasTag(pair.english.tags, "sg") || HasTag(pair.english.tags, "pl")) return words;
    // Regular plurals are the affix rules' business; the others are listed. So is a plural
    // spelt like the third person of the same word's verb ("measures", "changes"): that form has
    // an entry of its own, and the rules are not tried for a word that has one.
    const std::string headword = LemmaText(pair.english.lemma);
    const std::vector<std::string> thirds = formsWith({"vblex", "pri", "p3", "sg"});
    for (const std::string& plural : formsWith({"n", "pl"})) {
      bool reached = AffixRulesReach(plural, headword);
      for (const std::string& base : bases) reached = reached || AffixRulesReach(plural, base);
      if (!reached || HasTag(thirds, plural)) words.push_back({"PL_N", plural});
    }
  } else if (pos == "vblex") {
    // The affix rules take plurals of nouns only: every verb form is listed.
    for (const std::string& third : formsWith({"vblex", "pri", "p3", "sg"})) words.push_back({"TRANS_3RD", third});
    const std::vector<std::string> pasts = formsWith({"vblex", "past"});
    const std::vector<std::string> participles = formsWith({"vblex", "pp"});
    for (const std::string& past : pasts) words.push_back({HasTag(participles, past) ? "TRANS_PPL" : "TRANS_PAST", past});
    for (const std::string& participle : participles)
      if (!HasTag(pasts, participle)) words.push_back({"TRANS_PPL_ONLY", participle});
    for (const std::string& gerund : formsWith({"vblex", "ger"})) words.push_back({"TRANS_GERUND", gerund});
  }
  return words;
}

// Leaves out the words that the spelling rules reach from another word of the list (a British
// spelling whose American one is listed): the rewriting dictionary finds the listed one for
// both, so a word never meets the reading twice. The headword (first) gives way too: the reading
// is then written under the spelling that both reach. Returns the headword to write under.
std::string DropWordsTheRulesReach(std::string headword, std::vector<EnglishWord>& words, std::size_t& respelled) {
  const auto listed = [&](const std::string& text) {
    if (text == headword) return true;
    for (const EnglishWord& word : words)
      if (word.text == text) return true;
    return false;
  };
  for (const std::string& variant : SpellingVariants(headword)) {
    const auto other = std::find_if(words.begin(), words.end(),
                                    [&](const EnglishWord& w) { return w.row.empty() && w.text == variant; });
    if (variant != headword && other != words.end()) {
      headword = variant;
      words.erase(other);
      ++respelled;
      break;
    }
  }
  std::vector<EnglishWord> kept;
  for (const EnglishWord& word : words) {
    if (word.text == headword) continue;
    bool reached = false;
    for (const std::string& variant : SpellingVariants(word.text)) reached = reached || (variant != word.text && listed(variant));
    bool duplicate = false;
    for (const EnglishWord& k : kept) duplicate = duplicate || k.text == word.text;
    if (!reached && !duplicate) kept.push_back(word);
  }
  words = std::move(kept);
  return headword;
}

bool IsSpanishInfinitive(std::string_view word) {
  return word.size() >= 2 && (word.ends_with("ar") || word.ends_with("er") || word.ends_with("ir") ||
                             word.ends_with("\xC3\xADr"));  // -ír, UTF-8
}

bool IsVerbTag(std::string_view tag) {
  return tag == "vblex" || tag == "vbser" || tag == "vbhaver" || tag == "vbmod";
}

// The slot of a generated verb form by its tags after the part of speech (a pronominal verb's
// "pron" left out): "pri p1 sg", "imp p2 pl", "ger", "pp f pl". Nothing for the forms the
// tables do not hold (the infinitive, the future subjunctive).
std::optional<std::size_t> ConjugationSlotOfTags(const std::vector<std::string>& tags) {
  static const std::map<std::string_view, SpanishTense> kTenses = {
      {"pri", SpanishTense::kPresent},        {"ifi", SpanishTense::kPreterite},
      {"pii", SpanishTense::kImperfect},      {"fti", SpanishTense::kFuture},
      {"cni", SpanishTense::kConditional},    {"prs", SpanishTense::kPresentSubjunctive},
      {"pis", SpanishTense::kImperfectSubjunctive}, {"imp", SpanishTense::kImperative}};
  std::vector<std::string_view> rest;
  for (std::size_t i = 1; i < tags.size(); ++i)
    if (tags[i] != "pron") rest.push_back(tags[i]);
  if (rest.size() == 1 && rest[0] == "ger") return GerundSlot();
  if (rest.size() != 3) return std::nullopt;
  const bool plural = rest[2] == "pl";
  if (!plural && rest[2] != "sg") return std::nullopt;
  if (rest[0] == "pp") {
    if (rest[1] != "m" && rest[1] != "f") return std::nullopt;
    return ParticipleSlot(rest[1] == "f", plural);
  }
  const auto tense = kTenses.find(rest[0]);
  if (tense == kTenses.end() || rest[1].size() != 2 || rest[1][0] != 'p') return std::nullopt;
  return FiniteFormSlot(tense->second, rest[1][1] - '0', plural);
}

bool EndsWithAny(std::string_view text, std::initializer_list<std::string_view> endings) {
  for (const std::string_view ending : endings)
    if (text.ends_with(ending)) return true;
  return false;
}

// A verb's table from the generator's forms. Where it gives a slot two forms, the first stands,
// but the imperfect subjunctive takes the form in -ra ("fuera", not "fuese"), as the
// translation's own rules make it.
std::optional<ConjugationTable> ConjugationOf(const std::string& infinitive, const std::vector<GeneratedForm>& forms,
                                              std::size_t& count, std::size_t& implausible) {
  ConjugationTable table;
  const std::size_t firstSubjunctive = SpanishTenseFirstSlot(SpanishTense::kImperfectSubjunctive);
  const auto isRaForm = [](std::string_view form) {
    return form.ends_with("ra") || form.ends_with("ras") || form.ends_with("ramos") || form.ends_with("rais") ||
           form.ends_with("ran");
  };
  for (const GeneratedForm& form : forms) {
    if (form.tags.empty() || !IsVerbTag(form.tags[0])) continue;
    const std::optional<std::size_t> slot = ConjugationSlotOfTags(form.tags);
    if (!slot) continue;
    const std::string surface = WithoutTildes(form.surface);
    if (!IsStorableConjugatedForm(surface) || !FitsCodePage1252(surface)) continue;
    if (!PlausibleConjugatedForm(infinitive, *slot, surface)) {
      ++implausible;
      continue;
    }
    std::string& kept = table[*slot];
    const bool subjunctive = *slot >= firstSubjunctive && *slot < firstSubjunctive + 6;
    if (kept.empty() || (subjunctive && !isRaForm(kept) && isRaForm(surface))) kept = surface;
  }
  count = static_cast<std::size_t>(std::count_if(table.begin(), table.end(), [](const std::string& f) { return !f.empty(); }));
  if (count == 0) return std::nullopt;
  return table;
}

// The words of a "pos" line after the statement word, up to a comment; a quoted word keeps its
// quotes ("\"N\"", "id=x").
std::vector<std::string_view> PosLineWords(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ' || text[i] == '\t' || text[i] == '\r') {
      ++i;
      continue;
    }
    if (text[i] == '#') break;
    const std::size_t begin = i;
    bool quoted = false;
    for (; i < text.size(); ++i) {
      if (text[i] == '\\' && quoted) {
        ++i;
        continue;
      }
      if (text[i] == '"') quoted = !quoted;
      if (!quoted && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r')) break;
    }
    words.push_back(text.substr(begin, std::min(i, text.size()) - begin));
  }
  return words;
}

std::string Unquoted(std::string_view word) {
  if (word.size() >= 2 && word.front() == '"' && word.back() == '"')
    word = word.substr(1, word.size() - 2);
  return std::string(word);
}

// The grammar symbol that the import writes for the part of speech of a hand-written reading's
// symbol: "N", "ADJ", "ADV" and "INTERJ" as they are, every verb symbol ("VT08", "VI01") as the
// import's "VT01". Empty for the closed classes and the special symbols.
std::string ImportedSymbolOf(std::string_view word) {
  const std::string symbol = Unquoted(word);
  if (symbol == "N" || symbol == "ADJ" || symbol == "ADV" || symbol == "INTERJ") return symbol;
  const bool verb = symbol.size() == 4 && (symbol.starts_with("VT") || symbol.starts_with("VI")) &&
                    std::isdigit(static_cast<unsigned char>(symbol[2])) &&
                    std::isdigit(static_cast<unsigned char>(symbol[3]));
  return verb ? "VT01" : std::string();
}

// Whether the core lexicon's readings of a headword rank before the imported readings of its other
// parts of speech: they do unless they are verbs alone.
bool RanksFirst(const CoreHeadword& core) { return core.symbols != std::set<std::string>{"VT01"}; }

}  // namespace

bool PlausibleConjugatedForm(std::string_view infinitive, std::size_t slot, std::string_view form) {
  if (form.empty()) return false;
  if (slot < SpanishTenseFirstSlot(SpanishTense::kGerund)) {
    const auto tense = static_cast<SpanishTense>(slot / 6);
    const std::size_t person = slot % 6;  // 1S 2S 3S 1P 2P 3P
    const bool preterite = tense == SpanishTense::kPreterite;
    const bool imperative = tense == SpanishTense::kImperative;
    switch (person) {
      case 1:
        if (!imperative && !form.ends_with(preterite ? "ste" : "s")) return false;
        break;
      case 3:
        if (!form.ends_with("mos")) return false;
        break;
      case 4:
        if (imperative ? !form.ends_with("d")
                       : !(preterite ? form.ends_with("steis") : EndsWithAny(form, {"is", "\xC3\xADs"})))
          return false;
        break;
      case 5:
        if (!form.ends_with("n")) return false;
        break;
      default:
        break;
    }
    // The present's nosotros and vosotros keep the infinitive's stem unstressed ("haber" has
    // "hemos" of its own).
    if (tense == SpanishTense::kPresent && (person == 3 || person == 4) && infinitive != "haber") {
      const std::size_t ending = infinitive.ends_with("\xC3\xADr") ? 3 : 2;  // -ír is two bytes
      if (!form.starts_with(infinitive.substr(0, infinitive.size() - ending))) return false;
    }
  }
  // Before "e" the stem's last consonant is spelt "qu", "gu", "c" or "gü".
  if (infinitive.ends_with("guar")) return !EndsWithAny(form, {"gu\xC3\xA9", "gue", "gues", "guemos", "gu\xC3\xA9is", "guen"});
  if (infinitive.ends_with("car")) return !EndsWithAny(form, {"c\xC3\xA9", "ce", "ces", "cemos", "c\xC3\xA9is", "cen"});
  if (infinitive.ends_with("gar")) return !EndsWithAny(form, {"g\xC3\xA9", "ge", "ges", "gemos", "g\xC3\xA9is", "gen"});
  if (infinitive.ends_with("zar")) return !EndsWithAny(form, {"z\xC3\xA9", "ze", "zes", "zemos", "z\xC3\xA9is", "zen"});
  return true;
}

std::vector<std::string> SourceConjugatedVerbs(const std::string& source) {
  std::vector<std::string> verbs;
  std::size_t start = 0;
  while (start < source.size()) {
    std::size_t end = source.find('\n', start);
    if (end == std::string::npos) end = source.size();
    std::string_view line(source.data() + start, end - start);
    start = end + 1;
    if (!line.starts_with("verb-forms ")) continue;
    line.remove_prefix(11);
    line.remove_prefix(std::min(line.size(), line.find_first_not_of(" \t")));
    if (!line.empty() && line.front() == '"') {
      line.remove_prefix(1);
      line = line.substr(0, line.find('"'));
    } else {
      line = line.substr(0, line.find_first_of(" \t#\r"));
    }
    if (!line.empty()) verbs.emplace_back(line);
  }
  return verbs;
}

std::vector<std::string> SourceSpanishVerbs(const std::string& source) {
  std::vector<std::string> verbs;
  std::set<std::string> seen;
  bool verbRendering = false;
  std::size_t start = 0;
  while (start < source.size()) {
    std::size_t end = source.find('\n', start);
    if (end == std::string::npos) end = source.size();
    std::string_view line(source.data() + start, end - start);
    start = end + 1;
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) continue;
    line.remove_prefix(first);
    if (line.starts_with("dialect ")) {
      verbRendering = line.find(" code=\"V_") != std::string_view::npos || line.find(" code=V_") != std::string_view::npos;
      continue;
    }
    if (!line.starts_with("entry ") && !line.starts_with("pos ") && !line.starts_with("paraphrase ") &&
        !line.starts_with("form ") && !line.starts_with("fallback "))
      continue;
    if (!line.starts_with("form ")) {
      if (!line.starts_with("fallback ")) verbRendering = false;
      continue;
    }
    if (!verbRendering) continue;
    // form KEY TEXT: the text, quoted or bare.
    std::string_view text = line.substr(5);
    text.remove_prefix(std::min(text.size(), text.find_first_of(" \t")));
    text.remove_prefix(std::min(text.size(), text.find_first_not_of(" \t")));
    if (!text.empty() && text.front() == '"') {
      text.remove_prefix(1);
      text = text.substr(0, text.find('"'));
    }
    if (text.starts_with("se ")) text.remove_prefix(3);
    const std::string verb(text.substr(0, text.find_first_of(" \t#")));
    if (IsSpanishInfinitive(verb) && verb.find('\\') == std::string::npos && seen.insert(verb).second)
      verbs.push_back(verb);
  }
  return verbs;
}

std::string SplitVerbOfSeveralWords(const std::string& infinitive, std::string& rest) {
  rest.clear();
  const std::size_t blank = infinitive.find(' ');
  if (blank == std::string::npos) return infinitive;
  const std::string verb = infinitive.substr(0, blank);
  const std::string others = infinitive.substr(blank + 1);
  const auto endsWith = [&](const char* ending) { return verb.size() >= 2 && verb.ends_with(ending); };
  if (!endsWith("ar") && !endsWith("er") && !endsWith("ir")) return infinitive;
  if (others.empty() || others.size() > 60 || others.front() < 'a' || others.front() > 'z' || others.back() == ' ')
    return infinitive;
  for (const char c : others) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-';
    if (!plain) return infinitive;
  }
  rest = others;
  return verb;
}

CoreHeadwords SourceCoreHeadwords(const std::string& source) {
  const std::vector<std::string> headwords = SourceHeadwords(source);
  CoreHeadwords core;
  std::size_t entry = 0;
  CoreHeadword* current = nullptr;
  bool currentHasReading = true;
  const auto endEntry = [&] {
    if (current != nullptr && !currentHasReading) current->hidesAll = true;
  };
  std::size_t start = 0;
  while (start < source.size()) {
    std::size_t end = source.find('\n', start);
    if (end == std::string::npos) end = source.size();
    const std::string_view line(source.data() + start, end - start);
    start = end + 1;
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) continue;
    const std::string_view rest = line.substr(first);
    if (rest.starts_with("entry ")) {
      endEntry();
      current = entry < headwords.size() ? &core[headwords[entry++]] : nullptr;
      currentHasReading = false;
    } else if (rest.starts_with("verb-forms ")) {
      endEntry();
      current = nullptr;
    } else if (rest.starts_with("pos ") && current != nullptr) {
      currentHasReading = true;
      const std::vector<std::string_view> words = PosLineWords(rest.substr(4));
      if (words.empty()) continue;
      const std::string symbol = ImportedSymbolOf(words[0]);
      if (symbol.empty()) {
        current->hidesAll = true;
        continue;
      }
      current->symbols.insert(symbol);
      if (symbol != "N" || !current->nounLabel.empty()) continue;
      for (const std::string_view word : words)
        if (word.starts_with("id=")) current->nounLabel = Unquoted(word.substr(3));
      for (const std::string_view word : words) {
        if (current->nounLabel.empty() || !word.starts_with("pvalues=")) continue;
        const std::string values(word.substr(8));
        const std::size_t comma = values.find(',');
        current->nounPValues = {std::atoi(values.c_str()),
                                comma == std::string::npos ? 0 : std::atoi(values.c_str() + comma + 1)};
      }
    }
  }
  endEntry();
  return core;
}

std::vector<std::string> SourceHeadwords(const std::string& source) {
  std::vector<std::string> headwords;
  std::size_t start = 0;
  while (start < source.size()) {
    std::size_t end = source.find('\n', start);
    if (end == std::string::npos) end = source.size();
    const std::string_view line(source.data() + start, end - start);
    start = end + 1;
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line.substr(first, 6) != "entry ") continue;
    std::size_t i = line.find_first_not_of(" \t", first + 6);
    if (i == std::string_view::npos) continue;
    std::string headword;
    if (line[i] == '"') {
      for (++i; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) ++i;
        headword += line[i];
      }
    } else {
      for (; i < line.size() && std::string_view(" \t=,\"#\r").find(line[i]) == std::string_view::npos; ++i)
        headword += line[i];
    }
    headwords.push_back(std::move(headword));
  }
  return headwords;
}

LexiconImportResult ImportLexicon(const LexiconImportInputs& inputs, const BilingualOrder& order) {
  LexiconImportResult result;
  LexiconImportCounts& counts = result.counts;

  // 1. The pairs, each once, in the transducer's order.
  std::vector<Pair> pairs;
  std::set<std::pair<std::string, std::string>> seen;
  EnumerateTransducer(
      inputs.bilingual, inputs.bilingualName, nullptr,
      [&](const std::string& input, const std::string& output) {
        Pair pair;
        if (!ParseLexicalForm(input, pair.english) || !ParseLexicalForm(output, pair.spanish)) return;
        if (pair.english.tags.empty() || pair.spanish.tags.empty()) return;
        if (!seen.emplace(input, output).second) return;
        pair.mapping = FindPartOfSpeechMapping(pair.english.tags[0]);
        if (pair.mapping == nullptr) {
          ++counts.pairsLeftOut;
          return;
        }
        pair.englishText = input;
        pair.spanishText = output;
        pair.sequence = pairs.size();
        pairs.push_back(std::move(pair));
      },
      counts);

  // 2. The order of alternatives, from the bilingual lookup.
  std::vector<std::string> queries;
  std::unordered_map<std::string, std::size_t> queryIndex;
  for (const Pair& pair : pairs)
    if (queryIndex.emplace(pair.englishText, queries.size()).second) queries.push_back(pair.englishText);
  const std::vector<std::vector<std::string>> alternatives = order(queries);
  if (alternatives.size() != queries.size())
    throw LexiconImportError("the bilingual lookup answered " + std::to_string(alternatives.size()) +
                             " of " + std::to_string(queries.size()) + " forms");
  std::vector<std::size_t> pairsPerQuery(queries.size(), 0);
  for (Pair& pair : pairs) {
    const std::size_t q = queryIndex.at(pair.englishText);
    ++pairsPerQuery[q];
    pair.rank = alternatives[q].size();  // not offered: after those that are
    for (std::size_t k = 0; k < alternatives[q].size(); ++k) {
      LexicalForm offered;
      if (ParseLexicalForm(alternatives[q][k], offered) && offered.lemma == pair.spanish.lemma &&
          offered.tags == pair.spanish.tags) {
        pair.rank = k;
        break;
      }
    }
  }
  counts.keysWithSeveralTranslations =
      static_cast<std::size_t>(std::count_if(pairsPerQuery.begin(), pairsPerQuery.end(), [](std::size_t n) { return n > 1; }));

  // 3. The Spanish forms of the lemmas that the pairs use, without attached clitics.
  std::unordered_set<std::string> spanishLemmas, englishLemmas;
  // The verbs to conjugate, by infinitive, with the generator's lemmas that give their forms: the
  // verbs of the imported translations (the head of one of several words, "tener" of "tener
  // lugar"; a pronominal verb's bare forms from its lemma "levantarse") and those of the
  // hand-written lexicon.
  std::map<std::string, std::vector<std::string>> conjugated;
  const auto conjugate = [&](const std::string& infinitive, const std::string& lemma) {
    std::vector<std::string>& lemmas = conjugated[infinitive];
    if (std::find(lemmas.begin(), lemmas.end(), lemma) != lemmas.end()) return;
    lemmas.insert(lemma == infinitive ? lemmas.begin() : lemmas.end(), lemma);  // its own first
    spanishLemmas.insert(lemma);
  };
  for (const std::string& verb : inputs.coreSpanishVerbs) conjugate(verb, verb);
  for (const Pair& pair : pairs) {
    spanishLemmas.insert(pair.spanish.lemma);
    englishLemmas.insert(pair.english.lemma);
    if (pair.english.tags[0] == "vblex" && !LemmaTail(pair.english.lemma).empty())
      englishLemmas.insert(std::string(LemmaHead(pair.english.lemma)));
    if (pair.mapping->kind != SpanishFormKind::kVerb) continue;
    const std::string infinitive = LemmaText(pair.spanish.lemma);
    const std::string head = infinitive.substr(0, infinitive.find(' '));
    if (IsSpanishInfinitive(head)) conjugate(head, head);
    if (HasTag(pair.spanish.tags, "pron") && head.ends_with("se") && IsSpanishInfinitive(head.substr(0, head.size() - 2)))
      conjugate(head.substr(0, head.size() - 2), pair.spanish.lemma);
  }
  FormsByLemma spanishForms, englishForms;
  const auto collect = [](const std::unordered_set<std::string>& wanted, FormsByLemma& into, std::size_t& count) {
    return [&wanted, &into, &count](const std::string& input, const std::string& output) {
      LexicalForm form;
      if (!ParseLexicalForm(input, form) || !wanted.count(form.lemma)) return;
      into[form.lemma].push_back({std::move(form.tags), output});
      ++count;
    };
  };
  EnumerateTransducer(inputs.spanishGenerator, inputs.spanishGeneratorName,
                      [](const AttArc& arc) { return arc.input == "<enc>"; },
                      collect(spanishLemmas, spanishForms, counts.spanishForms), counts);
  counts.spanishLemmas = spanishForms.size();
  const auto collectAnalyses = collect(englishLemmas, englishForms, counts.englishForms);
  EnumerateTransducer(inputs.englishAnalyser, inputs.englishAnalyserName,
                      [](const AttArc& arc) { return arc.output == "<enc>"; },
                      [&](const std::string& surface, const std::string& analysis) { collectAnalyses(analysis, surface); },
                      counts);

  // 4. Readings: one per English lemma and part of speech, translations in the lookup's order
  // with our overrides first.
  std::vector<Override> overrides = ParseOverrides(inputs.overrides, inputs.overridesName);
  const auto overrideOf = [&](const Pair& pair) -> Override* {
    for (Override& o : overrides)
      if (o.englishLemma == pair.english.lemma && o.tag == pair.english.tags[0] &&
          LemmaText(o.spanishLemma) == LemmaText(pair.spanish.lemma))
        return &o;
    return nullptr;
  };
  std::vector<std::vector<const Pair*>> groups;
  std::map<std::pair<std::string, std::string>, std::size_t> groupIndex;
  for (const Pair& pair : pairs) {
    const auto key = std::make_pair(pair.english.lemma, pair.english.tags[0]);
    const auto [it, added] = groupIndex.emplace(key, groups.size());
    if (added) groups.emplace_back();
    groups[it->second].push_back(&pair);
  }
  // Whether the core lexicon keeps a word's readings of this grammar symbol to itself.
  const auto hiddenByCore = [&](const std::string& word, const std::string& symbol) {
    const auto found = inputs.coreHeadwords.find(word);
    if (found == inputs.coreHeadwords.end()) return false;
    const std::string imported = ImportedSymbolOf(symbol);
    return found->second.hidesAll || imported.empty() || found->second.symbols.count(imported) != 0;
  };
  std::map<std::string, std::vector<Reading>> entries;  // by headword, in byte order
  // Writes a plural of the core lexicon's noun as a member of its CF group, once; false when
  // that noun has no label to join. A regular plural (the affix rules reach its singular) has the
  // codes and p-values that the affix rules give one, so that the grammar sees the word as before
  // it had an entry; an irregular one has the plural row's, as the import's own irregular plurals.
  const auto joinCorePlural = [&](const CoreHeadword& noun, const std::string& plural,
                                  const std::string& singular) {
    if (noun.nounLabel.empty()) {
      ++counts.corePluralsWithoutLabel;
      return false;
    }
    std::vector<Reading>& readings = entries[plural];
    for (const Reading& r : readings)
      if (r.cfLabel == noun.nounLabel) return true;
    Reading member = ReadingFromRow("PL_N", plural);
    if (AffixRulesReach(plural, singular)) {
      member.codes[2] = ReadingFromRow("sb.", singular).codes[2];
      member.pValue = noun.nounPValues[0];
      member.secondPValue = noun.nounPValues[1];
    }
    member.cfLabel = noun.nounLabel;
    readings.push_back(std::move(member));
    ++counts.corePluralsJoined;
    return true;
  };
  std::size_t labelCounter = 0;
  for (std::vector<const Pair*>& group : groups) {
    std::stable_sort(group.begin(), group.end(), [&](const Pair* a, const Pair* b) {
      const bool ao = overrideOf(*a) != nullptr, bo = overrideOf(*b) != nullptr;
      if (ao != bo) return ao;
      return a->rank != b->rank ? a->rank < b->rank : a->sequence < b->sequence;
    });
    const Pair& first = *group.front();
    const std::string headword = LemmaText(first.english.lemma);
    for (const Pair* pair : group) {
      ++counts.pairs;
      ++counts.pairsByPOS[pair->english.tags[0]];
      if (pair->english.lemma.find_first_of(" #") != std::string::npos) ++counts.multiwordPairs;
    }
    if (!UsableText(headword)) {
      counts.pairsNotCodePage1252 += group.size();
      continue;
    }
    Reading reading = ReadingFor(*first.mapping, headword);
    // The core lexicon's headword hides the readings of the parts of speech it gives; the others
    // are imported beside them ("park" a verb beside the core's noun).
    const auto coreEntry = inputs.coreHeadwords.find(headword);
    if (hiddenByCore(headword, reading.symbol)) {
      counts.pairsLeftToCore += group.size();
      // The plurals that the import lists for the noun (irregular ones, "lives"; those spelt like
      // a third person) join the core lexicon's noun unless the core gives them itself.
      if (reading.symbol == "N" && !coreEntry->second.hidesAll)
        for (const EnglishWord& word : EnglishWords(first, englishForms))
          if (word.row == "PL_N" && UsableText(word.text) && !hiddenByCore(word.text, "N"))
            joinCorePlural(coreEntry->second, word.text, headword);
      continue;
    }
    // A place name carries the place mark in its second code, as the core lexicon's places do,
    // so that the grammar gives it no personal "a" ("Visité Berlín").
    if (first.english.tags[0] == "np" && HasTag(first.english.tags, "loc") && !reading.codes[1].empty())
      reading.codes[1].back() = '1';
    if (first.english.tags[0] == "n" && HasTag(first.english.tags, "pl") && !HasTag(first.english.tags, "sg"))
      reading = ReadingFromRow("PL_N", headword);
    for (const Pair* pair : group) {
      std::optional<Paraphrase> paraphrase = MakeParaphrase(*pair, spanishForms);
      if (!paraphrase) {
        ++counts.pairsWithoutForms;
        continue;
      }
      bool fits = true;
      for (const auto& form : paraphrase->forms) fits = fits && UsableText(form.second);
      if (!fits) {
        ++counts.pairsNotCodePage1252;
        continue;
      }
      // A translation with one form (a verb's infinitive, an adverb, a name) answers every key.
      if (paraphrase->forms.size() == 1 && !paraphrase->fallback) paraphrase->fallback = paraphrase->forms.front();
      if (std::find(reading.paraphrases.begin(), reading.paraphrases.end(), *paraphrase) != reading.paraphrases.end())
        continue;
      if (reading.paraphrases.size() == kMaxParaphrases) continue;
      if (Override* o = overrideOf(*pair); o != nullptr && reading.paraphrases.empty()) {
        if (!o->used) ++counts.overridesApplied;
        o->used = true;
      }
      reading.paraphrases.push_back(std::move(*paraphrase));
    }
    if (reading.paraphrases.empty()) continue;
    // Beside the core lexicon's noun, adjective, adverb or interjection of the same word, which
    // is the everyday reading, the imported reading of another part of speech ranks lower, it and
    // its forms: "book" stays a noun where either parses ("one house and one book") and is a verb
    // where only that parses ("We book a room"). Beside a core verb alone the imported noun keeps
    // its rank ("plan").
    const bool lowered = coreEntry != inputs.coreHeadwords.end() && RanksFirst(coreEntry->second);
    if (lowered) reading.pValue = std::min(reading.pValue, kBesideCorePValue);
    reading.label = "r" + std::to_string(++labelCounter);
    std::vector<EnglishWord> words = EnglishWords(first, englishForms);
    const std::string written = DropWordsTheRulesReach(headword, words, counts.respelled);
    ++counts.readings;
    entries[written].push_back(reading);
    for (const EnglishWord& word : words) {
      Reading member = word.row.empty() ? reading : ReadingFromRow(word.row, word.text);
      if (!UsableText(word.text) || hiddenByCore(word.text, member.symbol)) continue;
      // A third person spelt like the plural of the core lexicon's noun ("parks") takes that
      // plural with it: a word with an entry of its own never reaches the affix rules that gave
      // it. Without a label to join, the third person stays out and the plural stays whole.
      if (word.row == "TRANS_3RD" && coreEntry != inputs.coreHeadwords.end() &&
          coreEntry->second.symbols.count("N") != 0 && !inputs.coreHeadwords.count(word.text) &&
          AffixRulesReach(word.text, headword) &&
          !joinCorePlural(coreEntry->second, word.text, headword))
        continue;
      member.paraphrases.clear();
      member.label.clear();
      member.cfLabel = reading.label;
      const auto coreWord = inputs.coreHeadwords.find(word.text);
      if (lowered || (coreWord != inputs.coreHeadwords.end() && RanksFirst(coreWord->second)))
        member.pValue = std::min(member.pValue, kBesideCorePValue);
      entries[word.text].push_back(std::move(member));
      ++(word.row.empty() ? counts.spellings : counts.inflections);
    }
  }
  for (const Override& o : overrides)
    if (!o.used) counts.unusedOverrides.push_back(o.line);

  // 5. The conjugations, by infinitive.
  std::string verbForms;
  const std::unordered_set<std::string> coreConjugated(inputs.coreConjugatedVerbs.begin(),
                                                       inputs.coreConjugatedVerbs.end());
  for (const auto& [infinitive, lemmas] : conjugated) {
    if (coreConjugated.count(infinitive)) {
      ++counts.conjugationsLeftToCore;
      continue;
    }
    if (!FitsCodePage1252(infinitive)) continue;
    std::vector<GeneratedForm> forms;
    for (const std::string& lemma : lemmas) {
      const auto found = spanishForms.find(lemma);
      if (found != spanishForms.end()) forms.insert(forms.end(), found->second.begin(), found->second.end());
    }
    std::size_t formCount = 0;
    const std::optional<ConjugationTable> table =
        ConjugationOf(infinitive, forms, formCount, counts.implausibleForms);
    if (!table) continue;
    ++counts.conjugatedVerbs;
    counts.conjugatedForms += formCount;
    verbForms += "verb-forms " + Quote(infinitive) + "\n";
    for (std::size_t t = 0; t < kSpanishTenseCount; ++t) {
      const auto tense = static_cast<SpanishTense>(t);
      const std::size_t firstSlot = SpanishTenseFirstSlot(tense);
      std::string line = "  " + std::string(SpanishTenseName(tense));
      bool any = false;
      for (std::size_t i = 0; i < SpanishTenseFormCount(tense); ++i) {
        const std::string& form = (*table)[firstSlot + i];
        any = any || !form.empty();
        line += " " + (form.empty() ? std::string("-") : Quote(form));
      }
      if (any) verbForms += line + "\n";
    }
  }

  // 6. The source text.
  std::string& out = result.source;
  out += "# English-Spanish lexicon imported at build time; generated, not to be edited.\n";
  int32_t translationKey = 0;
  for (const auto& [headword, readings] : entries) {
    ++counts.entries;
    out += "entry " + Quote(headword) + "\n";
    for (const Reading& reading : readings) {
      out += "  pos " + Quote(reading.symbol);
      if (!reading.label.empty()) out += " id=" + reading.label;
      if (!reading.cfLabel.empty()) out += " cf=" + reading.cfLabel;
      out += " pvalues=" + std::to_string(reading.pValue) + "," + std::to_string(reading.secondPValue);
      std::size_t codeCount = 3;
      while (codeCount > 0 && reading.codes[codeCount - 1].empty()) --codeCount;
      if (codeCount > 0) {
        out += " codes=";
        for (std::size_t i = 0; i < codeCount; ++i) out += (i ? "," : "") + Quote(reading.codes[i]);
      }
      out += "\n";
      for (std::size_t p = 0; p < reading.paraphrases.size(); ++p) {
        const Paraphrase& paraphrase = reading.paraphrases[p];
        const int pValue = std::max(-32768, -static_cast<int>(p) * kParaphrasePValueStep);
        out += "    paraphrase key=" + std::to_string(++translationKey) + " pvalue=" + std::to_string(pValue) +
               " pos=" + paraphrase.translationCode.substr(0, 1) + "\n";
        out += "      dialect common";
        if (!paraphrase.transferPattern.empty()) out += " pattern=" + Quote(paraphrase.transferPattern);
        out += " code=" + Quote(paraphrase.translationCode) + "\n";
        for (const auto& [key, text] : paraphrase.forms) out += "        form " + std::to_string(key) + " " + Quote(text) + "\n";
        if (paraphrase.fallback && paraphrase.forms.size() < 4)
          out += "        fallback " + std::to_string(paraphrase.fallback->first) + " " + Quote(paraphrase.fallback->second) + "\n";
      }
    }
  }
  out += verbForms;
  return result;
}

std::string DescribeCounts(const LexiconImportCounts& counts) {
  std::string text = "pairs: " + std::to_string(counts.pairs) + " (";
  bool firstPOS = true;
  std::vector<std::pair<std::size_t, std::string>> byCount;
  for (const auto& [pos, n] : counts.pairsByPOS) byCount.emplace_back(n, pos);
  std::sort(byCount.begin(), byCount.end(), [](const auto& a, const auto& b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
  for (const auto& [n, pos] : byCount) {
    text += (firstPOS ? "" : ", ") + pos + " " + std::to_string(n);
    firstPOS = false;
  }
  text += "); multiword " + std::to_string(counts.multiwordPairs) + "; keys with several translations " +
          std::to_string(counts.keysWithSeveralTranslations) + "\n";
  text += "left out: " + std::to_string(counts.pairsLeftOut) + " pairs of parts of speech not imported, " +
          std::to_string(counts.pairsWithoutForms) + " without Spanish forms, " +
          std::to_string(counts.pairsNotCodePage1252) + " not in code page 1252, " +
          std::to_string(counts.pairsLeftToCore) + " left to the core lexicon\n";
  text += "plurals joined to core nouns: " + std::to_string(counts.corePluralsJoined) + "; " +
          std::to_string(counts.corePluralsWithoutLabel) + " not, for want of a label\n";
  text += "Spanish forms: " + std::to_string(counts.spanishForms) + " of " + std::to_string(counts.spanishLemmas) +
          " lemmas; English forms: " + std::to_string(counts.englishForms) + "\n";
  text += "verbs conjugated: " + std::to_string(counts.conjugatedVerbs) + " with " +
          std::to_string(counts.conjugatedForms) + " forms; " + std::to_string(counts.conjugationsLeftToCore) +
          " left to the core lexicon; " + std::to_string(counts.implausibleForms) +
          " implausible forms left to the rules\n";
  text += "entries: " + std::to_string(counts.entries) + "; readings " + std::to_string(counts.readings) +
          "; English inflected forms " + std::to_string(counts.inflections) + "; other spellings " +
          std::to_string(counts.spellings) + "; headwords respelled " + std::to_string(counts.respelled) + "; overrides applied " +
          std::to_string(counts.overridesApplied) + "\n";
  for (const std::string& section : counts.skippedSections) text += section + "\n";
  for (const std::string& unused : counts.unusedOverrides) text += "override matches nothing: " + unused + "\n";
  return text;
}
