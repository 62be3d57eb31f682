// Rule probability, coordination balance, dictionary preference, capitalisation and learning.
#include "translator/scoring/ScoreFeatures.h"

#include <algorithm>
#include <array>
#include <limits>
#include <span>
#include <string>

#include "core/model/DictionaryLearningInterface_.h"
#include "core/model/Entry_EX.h"
#include "core/symbols/GrammarSymbolNames.h"
#include "core/features/HitLimitException.h"
#include "dictionary/configuration/DictionaryNumbers.h"
#include "dictionary/model/DictionaryRep_.h"
#include "dictionary/model/EntryRep_EX.h"
#include "grammar/GrammarTables.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/scoring/ScoringTables.h"
#include "translator/selection/ParseForest.h"
#include "translator/sentence/SentenceState.h"

namespace {

// Symbols from here up are the grammar's inner levels of coordinations and lists.
constexpr uint32_t kAuxiliaryFrom = 14999;
// Also the capacity of the in-place list below, so the 101st conjunct raises HitLimitException.
constexpr size_t kMaxConjuncts = 100;
// The largest uint16_t, so std::min passes over it when another length is known. A real length
// comes from a uint8_t and cannot equal it.
constexpr uint16_t kNotCounted = 0xFFFF;
// Stored log probabilities are integers in units of 1/2048: -3072 reads as -1.5.
constexpr float kLogProbabilityUnit = 2048.0f;
constexpr int16_t kNoDialogValue = 30000;

// A rule number past the table weighs 1.0, which leaves the imbalance as it is.
float RuleWeight(const ScoringContext& context, uint16_t rule) {
  const auto rules = context.grammar->Rules();
  return rule < rules.size() ? rules[rule].weight : 1.0f;
}

// Out of line: dialog-domain rules are rare, and the caller runs for every derivation scored.
[[gnu::noinline, gnu::cold]] int16_t DialogLogProbability(const GrammarTables& grammar,
                                                          uint16_t line) {
  for (const DialogRecord& record : grammar.Contents().dialogTable) {
    // The first record with this line and name wins. A line without one yields kNoDialogValue,
    // which tells the caller to keep the ordinary value.
    if (record.grammarLine == line && record.name == "dialog") return record.logProbability;
  }
  return kNoDialogValue;
}

// The rule is the one whose weight scales this conjunct's imbalance against the later ones. The
// last conjunct of a list has no later one, so its rule is not read.
struct Conjunct {
  uint16_t length;
  uint16_t rule;
};

// Whether the coordination is read through the part: an inner level with a derivation of two
// parts.
bool IsFlattened(const ForestNode& part) {
  // Only the first derivation of the part is looked at, here and when AddPart descends.
  return part.item.symbol >= kAuxiliaryFrom && part.derivations != nullptr &&
         part.derivations->left != nullptr;
}

// A part that is a conjunct itself, as the rule joins it.
Conjunct ConjunctOf(const ForestNode& part, uint16_t rule) {
  // A part without the content flag keeps its place in the list but is neither penalised nor used
  // as the shortest.
  const bool content = (part.item.flags & kScoredContentFlag) != 0;
  return {content ? uint16_t{part.item.length} : kNotCounted, rule};
}

// The weighted imbalance of a conjunct longer than the shortest of the later ones (0 when it is
// not longer or either is not counted).
float ConjunctWeight(const ScoringContext& context, const Conjunct& conjunct,
                     uint16_t shortestLater) {
  const uint16_t x = conjunct.length;
  if (x == kNotCounted || shortestLater == kNotCounted) return 0.0f;
  float f = 0.0f;
  // The result is negative whenever x is longer, because the ratio alone is above 1. With x = 6
  // and a shortest of 2, excess is 2 and ratio is 3, so f = 1 - 5 = -4.
  if (x > shortestLater) {
    const float excess = static_cast<float>(x - shortestLater) * 0.5f;
    const float ratio = static_cast<float>(x) / static_cast<float>(shortestLater);
    f = 1.0f - (excess + ratio);
  }
  return RuleWeight(context, conjunct.rule) * f;
}

class ConjunctList {
 public:
  // Flattens the coordination below (left, right, rule) into conjuncts in word order.
  void Flatten(const ForestNode* left, const ForestNode* right, uint16_t rule) {
    // Left goes before right, which keeps word order. The imbalance depends on it, since each
    // conjunct is compared only with those after it.
    AddPart(left, rule, false);
    if (right != nullptr) AddPart(right, rule, true);
  }

  // The span points into this list and is valid only while the list lives.
  std::span<const Conjunct> Conjuncts() const { return {conjuncts_.data(), size_}; }

 private:
  void AddPart(const ForestNode* part, uint16_t rule, bool isRight) {
    // Recursion ends at parts that are not flattened; only those take up a place in the list.
    if (IsFlattened(*part)) {
      const ForestDerivation& d = *part->derivations;
      Flatten(d.left, d.right, d.rule);
      return;
    }
    if (size_ == kMaxConjuncts) throw HitLimitException();
    // The conjunct just before may come from an inner level on the left and carry that level's
    // rule; the rule that joins it to this part replaces it. A flattened right part returns
    // earlier, so it leaves the previous conjunct's rule alone.
    if (isRight && size_ != 0) conjuncts_[size_ - 1].rule = rule;
    conjuncts_[size_++] = ConjunctOf(*part, rule);
  }

  // In place: every binary item of a coordination is scored, and a list on the heap cost an
  // allocation each time.
  std::array<Conjunct, kMaxConjuncts> conjuncts_;
  // Entries from size_ on are uninitialised and must not be read.
  size_t size_ = 0;
};

// What one side of an inner level passes up: its weighted excess length and its shortest counted
// length, where 0 means nothing was counted.
struct Summary {
  float measure = 0.0f;
  uint8_t count = 0;
};

bool IsAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }

// "word - word": the first space is followed by "- " and no space follows that " - ".
bool IsSpacedHyphenPair(const std::string& headword) {
  // "a - b" passes: the space at 1 is followed by "- ", and the search from 4 finds no other. "a -
  // b c" fails on its last space.
  const size_t space = headword.find(' ');
  if (space == std::string::npos || headword.compare(space + 1, 2, "- ") != 0) return false;
  return headword.find(' ', space + 3) == std::string::npos;
}

std::string HeadwordOf(const FinePOS_EX& reading) {
  return Entry_EX(reading.GetRep()).GetHeadword();
}

// The least conjunct weight (at most 0) of a coordination read through its inner levels. Out of
// line: few derivations flatten, and its list of conjuncts made every call save registers.
[[gnu::noinline]] float FlattenedImbalance(const ScoringContext& context, const ForestNode* left,
                                           const ForestNode* right, uint16_t rule) {
  // Starting at 0 means that only negative weights have an effect.
  float m = 0.0f;
  ConjunctList list;
  list.Flatten(left, right, rule);
  const auto conjuncts = list.Conjuncts();
  uint16_t shortestLater = kNotCounted;
  // Runs from the last conjunct but one down to the first, so the shortest later length is kept up
  // in one pass. Fewer than two conjuncts give no steps and a result of 0.
  for (size_t i = conjuncts.size() >= 2 ? conjuncts.size() - 1 : 0; i-- > 0;) {
    // For lengths 6, 2, 4 and weights of 1, the shortest later length is 4 for the middle
    // conjunct, which is no longer than that and gives 0. It is then 2 for the first, which gives
    // -4, the result.
    shortestLater = std::min(shortestLater, conjuncts[i + 1].length);
    const float v = ConjunctWeight(context, conjuncts[i], shortestLater);
    if (v < m) m = v;
  }
  return m;
}

}  // namespace

// Fills the cache that RuleLogProbability reads, which is why a const method changes mutable
// members. The rule is looked up first, so a rule the grammar lacks throws before the cache is
// touched.
float ScoringContext::WorkOutRuleLogProbability(uint16_t rule) const {
  const GrammarTables& tables = *grammar;
  const GrammarRule& record = tables.Rule(rule);
  const auto& probabilities = tables.Contents().ruleProbabilities;
  // A transfer code past the table takes the default record instead of reading out of range.
  const RuleProbability probability = record.transferCode < probabilities.size()
                                          ? probabilities[record.transferCode]
                                          : RuleProbability{};
  int16_t w = probability.logProbability;
  // Both the rule and the sentence must ask for the dialog value. A rule without a dialog record
  // keeps its ordinary one.
  if ((record.flags & 0x80) != 0 && *dialogDomainFlag_ != 0) {
    const int16_t dialog = DialogLogProbability(tables, probability.grammarLine);
    if (dialog != kNoDialogValue) w = dialog;
  }
  const float r = static_cast<float>(w) / kLogProbabilityUnit;
  // One flag value covers the whole cache, so a change of flag drops every entry. This must come
  // before the size test: the emptied vector is then refilled with NaN, where otherwise values for
  // the other flag would stay.
  if (*dialogDomainFlag_ != ruleLogProbabilitiesDialog_) {
    ruleLogProbabilities_.clear();
    ruleLogProbabilitiesDialog_ = *dialogDomainFlag_;
  }
  if (rule >= ruleLogProbabilities_.size()) {
    // NaN marks a rule not yet worked out, as it is the one value that RuleLogProbability's
    // comparison with itself rejects.
    ruleLogProbabilities_.resize(tables.Rules().size(), std::numeric_limits<float>::quiet_NaN());
  }
  ruleLogProbabilities_[rule] = r;
  return r;
}

uint32_t ScoringSymbol(const char* name) {
  const int code = FindGrammarSymbol(name);
  return code < 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(code);
}

float RuleProbabilityFeature(ScoringContext& context, ScoredItem& item, const ForestNode*,
                             const ForestNode*, uint16_t rule) {
  return RuleProbabilityOf(context, item.symbol, item.flags, rule);
}

uint32_t CapsSequenceSymbol() {
  // The name is searched for on the first call only, and the code is kept for the rest of the
  // process.
  static const uint32_t capsSequence = ScoringSymbol("CAPSEQ");
  return capsSequence;
}

uint32_t ChainTopSymbol() {
  static const uint32_t glomTop = ScoringSymbol("GLOMTOP");
  return glomTop;
}

// An inner level scores 0 and only passes its summary up in the item; any other symbol that joins
// two parts is scored on the conjuncts below it. The parts must have been through this function
// already, since their length, balance and conjunctCount are read here.
float StructuralBalanceFeature(ScoringContext& context, ScoredItem& item, const ForestNode* left,
                               const ForestNode* right, uint16_t rule) {
  // Reset before the early returns, so that an item without a coordination carries no summary from
  // earlier use.
  item.conjunctCount = 0;
  item.balance = 0.0f;
  if (left == nullptr || item.symbol == context.chainTopSymbol) return 0.0f;
  item.length = left->item.length;
  if (right == nullptr) return 0.0f;
  item.length = static_cast<uint8_t>(left->item.length + right->item.length);

  if (item.symbol >= kAuxiliaryFrom) {
    // An inner part hands on the summary it already has. A content part of length 4 under weight
    // 0.5 gives a measure of 1.5 and a count of 4.
    auto summaryOf = [&](const ForestNode& part, float weight) {
      if (part.item.symbol >= kAuxiliaryFrom)
        return Summary{part.item.balance, part.item.conjunctCount};
      if ((part.item.flags & kScoredContentFlag) == 0) return Summary{};
      const float excess = static_cast<float>(part.item.length - 1);
      return Summary{excess * weight, part.item.length};
    };
    // Only the left part is scaled by the rule's weight; the right one counts in full.
    const Summary l = summaryOf(*left, RuleWeight(context, rule));
    const Summary r = summaryOf(*right, 1.0f);
    // The count is really the shortest counted length. As 0 means none, the smaller is taken only
    // when both sides have one.
    if (l.count != 0 && r.count != 0) {
      item.conjunctCount = std::min(l.count, r.count);
    } else {
      item.conjunctCount = l.count != 0 ? l.count : r.count;
    }
    // A measure of 0 counts as absent, so a negative measure on the other side is kept, where a
    // plain maximum would give 0.
    if (l.measure == 0.0f) {
      item.balance = r.measure;
    } else if (r.measure == 0.0f) {
      item.balance = l.measure;
    } else {
      item.balance = std::max(l.measure, r.measure);
    }
    return 0.0f;
  }

  float m = 0.0f;
  // Gives what FlattenedImbalance would for two conjuncts, without building a list.
  if (!IsFlattened(*left) && !IsFlattened(*right)) {
    // Two conjuncts, the parts themselves: most binary items.
    const Conjunct first = ConjunctOf(*left, rule);
    const Conjunct second = ConjunctOf(*right, rule);
    const float v = ConjunctWeight(context, first, second.length);
    if (v < m) m = v;
  } else {
    m = FlattenedImbalance(context, left, right, rule);
  }
  // m is at most 0, so t is at least 0 and the penalty grows with the cube of the imbalance: -6
  // gives -6, and -12 gives -48.
  const float t = m * (-1.0f / 6.0f);
  const float cube = t * t * t;
  float result = -6.0f * cube;
  // The floor is reached when m is near -122, and keeps an extreme imbalance finite.
  if (result < -50000.0f) result = -50000.0f;
  return result;
}

namespace {

// What the two dictionary preferences of a reading share: they differ only in the reading's
// value the selector picks, so a lexical item works the rest out once for both.
struct PreferenceParts {
  float dictionaryScore = 0.0f;
  bool spacedHyphenPair = false;
  // When true, the feature match was not run and the two flags below stay false.
  bool plain = true;
  bool tagged = false;
  bool matched = false;
};

PreferenceParts PreferencePartsOf(const ScoringContext& context, const SpanReading& span) {
  const FinePOS_EX& reading = span.reading;
  PreferenceParts parts;
  const uint16_t number = DictionaryNumberOf(reading);
  const int dictionaryClass = ClassifyDictionaryNumber(number);
  // Classes 3 and 4 carry a fixed penalty for each word, on top of the dictionary's own score.
  const double base = dictionaryClass == 3 ? -0.5 : dictionaryClass == 4 ? -3.0 : 0.0;
  // Scaled by the words covered, so a long entry is not cheaper than several short ones from the
  // same dictionary. A score of 2 in class 3 over three words gives (-0.2 - 0.5) * 3 = -2.1.
  parts.dictionaryScore =
      static_cast<float>((context.dictionaryScores->Score(number) * -0.1 + base) *
                         (span.lengthMinusOne + 1));
  // The class is tested first, so the headword string is built only for class 1.
  parts.spacedHyphenPair = dictionaryClass == 1 && IsSpacedHyphenPair(HeadwordOf(reading));
  parts.plain = context.sentenceFeatures->IsPlain();
  if (!parts.plain) {
    context.sentenceFeatures->MatchFeatureList(reading, &parts.tagged, &parts.matched);
  }
  return parts;
}

float PreferenceFromParts(const PreferenceParts& parts, const SpanReading& span,
                          unsigned selector) {
  const FinePOS_EX& reading = span.reading;
  // Only selector 1 picks the second value; any other number reads as 0.
  float t = static_cast<float>(reading.GetRep()->GetPValue(reading.GetIndex(), selector == 1)) /
            kLogProbabilityUnit;
  if (parts.spacedHyphenPair) t = t + 0.001f;
  // Each word after the first adds 0.007, a slight preference for longer entries: a value of -1
  // over three words becomes -0.986.
  float u = t + static_cast<float>(span.lengthMinusOne) * 0.007f;
  if (parts.plain) return u + parts.dictionaryScore;
  // The two bonuses do not add up: a tagged reading gets 0.33 whether or not it also matched.
  if (parts.tagged) {
    u = u + 0.33f;
  } else if (parts.matched) {
    u = u + 0.32f;
  }
  return u + parts.dictionaryScore;
}

}  // namespace

float DictionaryPreference(const ScoringContext& context, const SpanReading& span,
                           unsigned selector) {
  return PreferenceFromParts(PreferencePartsOf(context, span), span, selector);
}

std::array<float, 2> DictionaryPreferences(const ScoringContext& context,
                                           const SpanReading& span) {
  const PreferenceParts parts = PreferencePartsOf(context, span);
  return {PreferenceFromParts(parts, span, 0), PreferenceFromParts(parts, span, 1)};
}

std::array<float, 2> LexicalDictionaryFeatures(const ScoringContext& context,
                                               const ScoredItem& item) {
  // TranslationDictionaryFeatures reads the readings without a test of its own, so items without
  // them must stop here.
  if (!item.IsLexical() || !item.readings) return {0.0f, 0.0f};
  return TranslationDictionaryFeatures(
      context, item,
      DictionaryPreferences(context, {item.lengthMinusOne, item.lastWord, item.readings->reading}));
}

std::array<float, 2> TranslationDictionaryFeatures(const ScoringContext& context,
                                                   const ScoredItem& item,
                                                   std::array<float, 2> features) {
  // The item must have its readings; LexicalDictionaryFeatures makes sure of it on its own path,
  // and other callers have to do so themselves.
  const Paraphrase_EX& translation = item.readings->translation;
  const float paraphrase =
      static_cast<float>(translation.GetRep()->GetParaphrasePValue(translation.GetIndex())) /
      kLogProbabilityUnit;
  bool tagged = false, matched = false;
  context.sentenceFeatures->MatchFeatureMask(translation, &tagged, &matched);
  // Both features move by the same amount, so they still differ only by the reading's two values.
  // This bonus comes on top of the reading's own: a tagged reading with a tagged translation gains
  // 0.66.
  for (float& s : features) {
    s = s + paraphrase;
    if (tagged) {
      s = s + 0.33f;
    } else if (matched) {
      s = s + 0.32f;
    }
  }
  return features;
}

float DictionaryFeature(ScoringContext& context, ScoredItem& item, const ForestNode*,
                        const ForestNode*, uint16_t) {
  // Works out both features and drops one; a caller that needs both saves half the work with
  // LexicalDictionaryFeatures.
  return LexicalDictionaryFeatures(context, item)[0];
}

float SecondDictionaryFeature(ScoringContext& context, ScoredItem& item, const ForestNode*,
                              const ForestNode*, uint16_t) {
  return LexicalDictionaryFeatures(context, item)[1];
}

float ReadingCapitalisation(const ScoringContext& context, const SpanReading& span) {
  // Only single words are judged, so the cell looked up next is the one for the last word alone.
  if (span.lengthMinusOne != 0) return 0.0f;
  const auto& cells = context.state->cells;
  const uint32_t index = ChartCellIndex(0, span.lastWord);
  if (index >= cells.size()) return 0.0f;
  const uint16_t flags = cells[index].Flags;
  // A word that does not start with a capital in the text is neutral for every reading.
  if ((flags & kCellStartsCapitalFlag) == 0) return 0.0f;
  const std::string headword = HeadwordOf(span.reading);
  // Only A to Z count, so a headword that starts with an accented capital is treated as lower
  // case.
  const bool upper = !headword.empty() && IsAsciiUpper(headword[0]);
  const float x = CapsTableValue((flags & kCellCapitalisedInTextFlag) != 0,
                                 (flags & kCellDictionaryCapitalisedFlag) != 0,
                                 (flags & kCellDictionaryLowerCaseFlag) != 0);
  // The result is a penalty or 0, never a bonus. A positive table value counts against capitalised
  // headwords and a negative one against the others: 8 gives -8 for a capitalised headword and 0
  // otherwise, while -10 gives 0 and -10.
  return upper ? -std::max(x, 0.0f) : std::min(x, 0.0f);
}

float CapitalisationFeature(ScoringContext& context, ScoredItem& item, const ForestNode*,
                            const ForestNode*, uint16_t) {
  if (!item.IsLexical() || !item.readings) return 0.0f;
  return ReadingCapitalisation(context,
                               {item.lengthMinusOne, item.lastWord, item.readings->reading});
}

float UserLearningFeature(ScoringContext&, ScoredItem& item, const ForestNode*, const ForestNode*,
                          uint16_t) {
  if (!item.IsLexical() || !item.readings) return 0.0f;
  const Paraphrase_EX& translation = item.readings->translation;
  // The learned weight comes from the dictionary that holds the translation, not from the
  // reading's.
  auto* learning = translation.GetFinePOS().GetRep()->GetDictionary().GetLearningInterface(true);
  if (learning == nullptr) return 0.0f;
  float w = 0.0f;
  if (!learning->GetWeight(item.readings->reading, translation, &w)) return 0.0f;
  // Set as soon as a weight is found, even if that weight is 0; the earlier returns leave the flag
  // as it was.
  item.flags |= kScoredLearnedFlag;
  // In total the weight is multiplied by 280, so 0.5 gives 140.
  const float scaled = 0.7f * w;
  return scaled * 400.0f;
}
