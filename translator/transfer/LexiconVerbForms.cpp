#include "translator/transfer/LexiconVerbForms.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "dictionary/lookups/Conjugations.h"
#include "translator/tree/ParseNode.h"

namespace {

constexpr std::string_view kReflexive = "se ";

std::optional<SpanishTense> TenseOfFeatures(char letter) {
  switch (letter) {
    case '_':
      return SpanishTense::kPresent;
    case 'P':
      return SpanishTense::kPreterite;
    case 'M':
      return SpanishTense::kImperfect;
    case 'F':
      return SpanishTense::kFuture;
    case 'C':
      return SpanishTense::kConditional;
    case 'D':
      return SpanishTense::kParticiple;
    case 'G':
      return SpanishTense::kGerund;
    default:
      return std::nullopt;
  }
}

bool IsInfinitive(std::string_view word) {
  return word.size() >= 2 && (word.ends_with("ar") || word.ends_with("er") || word.ends_with("ir") ||
                             word.ends_with("\xEDr"));  // -Ã­r (oÃ­r, reÃ­r), code page 1252
}

// The reflexive pronoun of a verb said by its subject ("me levanto", "nos levantamos"); "se" for
// the third persons and for forms with no subject of their own.
std::string_view ReflexivePronoun(std::string_view personNumber) {
  if (personNumber.size() != 2) return "se ";
  const bool plural = personNumber[1] == 'P';
  switch (personNumber[0]) {
    case '1':
      return plural ? "nos " : "me ";
    case '2':
      return plural ? "os " : "te ";
    default:
      return "se ";
  }
}

// Letters of code page 1252 text as the stress rules see them.
bool IsStrongVowel(unsigned char c) {
  switch (c) {
    case 'a': case 'e': case 'o': case 'A': case 'E': case 'O':
    case 0xE1: case 0xE9: case 0xF3: case 0xC1: case 0xC9: case 0xD3:  // á é ó Á É Ó
      return true;
    default:
      return false;
  }
}
bool IsAccentedWeakVowel(unsigned char c) { return c == 0xED || c == 0xFA || c == 0xCD || c == 0xDA; }
bool IsWeakVowel(unsigned char c) {
  return c == 'i' || c == 'u' || c == 'I' || c == 'U' || c == 0xFC || c == 0xDC || IsAccentedWeakVowel(c);
}
bool IsVowel(unsigned char c) { return IsStrongVowel(c) || IsWeakVowel(c); }
bool IsAccented(unsigned char c) {
  return c == 0xE1 || c == 0xE9 || c == 0xED || c == 0xF3 || c == 0xFA || c == 0xC1 || c == 0xC9 ||
         c == 0xCD || c == 0xD3 || c == 0xDA;
}
// The letter with its written accent taken off or put on (a, e, i, o, u and their capitals).
unsigned char WithoutAccent(unsigned char c) {
  switch (c) {
    case 0xE1: return 'a';
    case 0xE9: return 'e';
    case 0xED: return 'i';
    case 0xF3: return 'o';
    case 0xFA: return 'u';
    case 0xC1: return 'A';
    case 0xC9: return 'E';
    case 0xCD: return 'I';
    case 0xD3: return 'O';
    case 0xDA: return 'U';
    default: return c;
  }
}
unsigned char WithAccent(unsigned char c) {
  switch (c) {
    case 'a': return 0xE1;
    case 'e': return 0xE9;
    case 'i': return 0xED;
    case 'o': return 0xF3;
    case 'u': return 0xFA;
    case 'A': return 0xC1;
    case 'E': return 0xC9;
    case 'I': return 0xCD;
    case 'O': return 0xD3;
    case 'U': return 0xDA;
    default: return c;
  }
}

// The vowel groups that carry the syllables of a word, first to last, as [begin, end) offsets:
// two strong vowels, or an accented "í" or "ú" beside another vowel, are two syllables; any
// other run of vowels is one ("ie", "ua", "ui"). The "u" of "que", "qui", "gue", "gui" is silent.
std::vector<std::pair<std::size_t, std::size_t>> SyllableNuclei(std::string_view word) {
  std::vector<std::pair<std::size_t, std::size_t>> nuclei;
  auto vowelAt = [&](std::size_t i) {
    const unsigned char c = static_cast<unsigned char>(word[i]);
    if (!IsVowel(c)) return false;
    if ((c == 'u' || c == 'U') && i > 0 && i + 1 < word.size()) {
      const unsigned char before = static_cast<unsigned char>(word[i - 1]) | 0x20;
      const unsigned char after = static_cast<unsigned char>(word[i + 1]);
      const unsigned char plainAfter = WithoutAccent(after) | 0x20;
      if ((before == 'q' || before == 'g') && (plainAfter == 'e' || plainAfter == 'i')) return false;
    }
    return true;
  };
  bool open = false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (!vowelAt(i)) {
      open = false;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(word[i]);
    if (open) {
      const unsigned char previous = static_cast<unsigned char>(word[i - 1]);
      const bool hiatus = (IsStrongVowel(previous) && IsStrongVowel(c)) || IsAccentedWeakVowel(previous) ||
                          IsAccentedWeakVowel(c);
      if (!hiatus) {
        nuclei.back().second = i + 1;
        continue;
      }
    }
    nuclei.emplace_back(i, i + 1);
    open = true;
  }
  return nuclei;
}

// The nucleus that a word stresses: the one with a written accent, else the next to last when the
// word ends in a vowel, "n" or "s", else the last.
std::size_t StressedNucleus(std::string_view word, const std::vector<std::pair<std::size_t, std::size_t>>& nuclei) {
  for (std::size_t n = 0; n < nuclei.size(); ++n) {
    for (std::size_t i = nuclei[n].first; i < nuclei[n].second; ++i) {
      if (IsAccented(static_cast<unsigned char>(word[i]))) return n;
    }
  }
  if (nuclei.size() < 2) return 0;
  const unsigned char last = static_cast<unsigned char>(word.back());
  const bool penultimate = IsVowel(last) || last == 'n' || last == 's';
  return penultimate ? nuclei.size() - 2 : nuclei.size() - 1;
}

// A command with its pronoun joined to its end ("levanta" + "te" is "levántate", "mantén" + "te"
// "mantente", "levantemos" + "nos" "levantémonos"): the stress stays where the command had it,
// and a written accent marks it where the longer word would not stress it by itself.
// The stress is read from the whole command, before a final "s" or "d" gave way to the pronoun
// ("levantad": "levantaos").
std::string JoinPronoun(std::string_view command, std::string_view pronoun, std::string_view whole) {
  const auto nuclei = SyllableNuclei(command);
  if (nuclei.empty()) return std::string(command) + std::string(pronoun);
  const std::size_t stressed = std::min(StressedNucleus(whole, SyllableNuclei(whole)), nuclei.size() - 1);
  const std::size_t total = nuclei.size() + SyllableNuclei(pronoun).size();
  const bool needsAccent = total >= 2 && stressed != total - 2;
  std::string word(command);
  const auto [begin, end] = nuclei[stressed];
  bool hiatusAccent = false;
  for (std::size_t i = begin; i < end; ++i) {
    const unsigned char c = static_cast<unsigned char>(word[i]);
    if (IsAccentedWeakVowel(c) && ((i > 0 && IsVowel(static_cast<unsigned char>(word[i - 1]))) ||
                                   (i + 1 < word.size() && IsVowel(static_cast<unsigned char>(word[i + 1]))))) {
      hiatusAccent = true;
    }
  }
  if (!hiatusAccent) {
    for (std::size_t i = begin; i < end; ++i) word[i] = static_cast<char>(WithoutAccent(static_cast<unsigned char>(word[i])));
    if (needsAccent) {
      // The strong vowel of the group takes the accent, else its last vowel ("cuídate").
      std::size_t at = end - 1;
      for (std::size_t i = begin; i < end; ++i) {
        if (IsStrongVowel(static_cast<unsigned char>(word[i]))) {
          at = i;
          break;
        }
      }
      word[at] = static_cast<char>(WithAccent(static_cast<unsigned char>(word[at])));
    }
  }
  word += pronoun;
  return word;
}

// A reflexive command: the pronoun of the person commanded joined to the end, "levántate",
// "levántese", "levantémonos" (the "s" of "-mos" goes), "levantaos" (the "d" goes).
std::string ReflexiveCommand(std::string_view command, std::string_view personNumber) {
  const bool plural = personNumber.size() == 2 && personNumber[1] == 'P';
  const char person = personNumber.empty() ? '2' : personNumber[0];
  const std::string_view shorter = command.substr(0, command.empty() ? 0 : command.size() - 1);
  if (person == '1' && plural && command.ends_with('s')) return JoinPronoun(shorter, "nos", command);
  if (person == '2' && plural && command.ends_with('d')) return JoinPronoun(shorter, "os", command);
  if (person == '2' && !plural) return JoinPronoun(command, "te", command);
  return JoinPronoun(command, "se", command);
}

// The slot of the verb's table that the node's features or the description name; for a finite
// form, also its person and number.
std::optional<std::size_t> SlotOf(const ParseNode& node, std::string_view description,
                                  std::string_view* subjectPersonNumber, bool* command) {
  const std::size_t blank = description.find(' ');
  const std::string_view name = description.substr(0, blank);
  // Person and number: written after the name, else the features' positions 2 and 3.
  std::string_view personNumber = blank == std::string_view::npos ? std::string_view() : description.substr(blank + 1);
  const std::string& features = node.features;
  std::optional<SpanishTense> tense;
  if (name == "tense") {
    if (features.size() < 2) return std::nullopt;
    tense = TenseOfFeatures(features[1]);
  } else {
    tense = SpanishTenseNamed(name);
  }
  if (!tense) return std::nullopt;
  if (*tense == SpanishTense::kGerund) return GerundSlot();
  if (*tense == SpanishTense::kParticiple) return ParticipleSlot(false, false);
  if (personNumber.empty()) personNumber = features.size() >= 4 ? std::string_view(features).substr(2, 2) : "";
  if (personNumber.size() != 2 || (personNumber[1] != 'S' && personNumber[1] != 'P')) return std::nullopt;
  *subjectPersonNumber = personNumber;
  *command = *tense == SpanishTense::kImperative;
  return FiniteFormSlot(*tense, personNumber[0] - '0', personNumber[1] == 'P');
}

}  // namespace

std::string LexiconVerbForm(const ParseNode& node, std::string_view description,
                            const Conjugations* conjugations) {
  if (conjugations == nullptr || !node.text) return {};
  std::string_view personNumber;
  bool command = false;
  const std::optional<std::size_t> slot = SlotOf(node, description, &personNumber, &command);
  if (!slot) return {};
  std::string_view text = node.TextView();
  const bool reflexive = text.starts_with(kReflexive);
  if (reflexive) text.remove_prefix(kReflexive.size());
  const std::size_t blank = text.find(' ');
  const std::string_view verb = text.substr(0, blank);
  if (!IsInfinitive(verb)) return {};
  const std::string form = conjugations->Find(verb, *slot);
  if (form.empty()) return {};
  std::string result;
  if (reflexive && command) {
    result = ReflexiveCommand(form, personNumber);
  } else {
    result = reflexive ? ReflexivePronoun(personNumber) : std::string_view();
    result += form;
  }
  if (blank != std::string_view::npos) result += text.substr(blank);
  return result;
}
