#include "translator/transfer/LexiconVerbForms.h"

#include <optional>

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
                             word.ends_with("\xEDr"));  // -ír (oír, reír), code page 1252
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

// The slot of the verb's table that the node's features or the description name; for a finite
// form other than a command, also its person and number.
std::optional<std::size_t> SlotOf(const ParseNode& node, std::string_view description,
                                  std::string_view* subjectPersonNumber) {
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
  if (*tense != SpanishTense::kImperative) *subjectPersonNumber = personNumber;
  return FiniteFormSlot(*tense, personNumber[0] - '0', personNumber[1] == 'P');
}

}  // namespace

std::string LexiconVerbForm(const ParseNode& node, std::string_view description,
                            const Conjugations* conjugations) {
  if (conjugations == nullptr || !node.text) return {};
  std::string_view personNumber;
  const std::optional<std::size_t> slot = SlotOf(node, description, &personNumber);
  if (!slot) return {};
  std::string_view text = node.TextView();
  const bool reflexive = text.starts_with(kReflexive);
  if (reflexive) text.remove_prefix(kReflexive.size());
  const std::size_t blank = text.find(' ');
  const std::string_view verb = text.substr(0, blank);
  if (!IsInfinitive(verb)) return {};
  const std::string form = conjugations->Find(verb, *slot);
  if (form.empty()) return {};
  std::string result(reflexive ? ReflexivePronoun(personNumber) : std::string_view());
  result += form;
  if (blank != std::string_view::npos) result += text.substr(blank);
  return result;
}
