// The item score and its neighbours.
#include "translator/scoring/ItemScore.h"

#include "core/features/FeatureBundle.h"
#include "grammar/GrammarTables.h"
#include "translator/lexical/ReadingFacts.h"
#include "translator/scoring/ScoreFeatures.h"
#include "translator/scoring/ScoringTables.h"
#include "translator/scoring/SelectionalRestrictions.h"
#include "translator/sentence/SentenceState.h"

namespace {

// User-learning weights at or below this count as zero, so the feature is not computed at all for
// them.
constexpr float kLearningThreshold = 1e-7f;

// Looks the category up in a code list built once, on the first call. The position in that list
// carries meaning: the entry at index 0 is the comma, so PhraseEndingCategoryNames must keep it
// first. isComma is written only on a match, so the caller has to initialise it.
bool IsPhraseEnding(uint32_t category, bool* isComma) {
  static const auto codes = [] {
    std::vector<uint32_t> out;
    for (std::string_view name : PhraseEndingCategoryNames()) {
      out.push_back(ScoringSymbol(std::string(name).c_str()));
    }
    return out;
  }();
  for (size_t i = 0; i < codes.size(); ++i) {
    if (codes[i] != category) continue;
    *isComma = i == 0;
    return true;
  }
  return false;
}

// Gives null for an index past the cells. ItemAt accepts that null in turn, so the two lookups can
// be nested and only the final item needs a check.
const ChartCell* CellAt(const SentenceState& state, uint32_t lengthMinusOne, uint32_t lastWord) {
  const uint32_t index = ChartCellIndex(lengthMinusOne, lastWord);
  return index < state.cells.size() ? &state.cells[index] : nullptr;
}

const ChartItem* ItemAt(const ChartCell* cell, uint16_t index) {
  return cell != nullptr && index < cell->ItemCount ? &cell->Items[index] : nullptr;
}

// P is the list part before the comma, the comma at word commaWord (one word when commaLength
// is 0), Q the member after it, in the cell (lastWord, memberLength).
bool MatchCommaListPart(const ScoringContext& context, const ChartItem& derivation,
                        const ChartItem& before, uint16_t commaLength, uint16_t commaWord,
                        const ChartItem& member, uint16_t memberLength, uint16_t lastWord) {
  // The part before the comma must carry a named grammar symbol, not an anonymous one, and the
  // comma part must be exactly one word long.
  if (before.grammarSymbol >= GrammarTables::kFirstAnonymousSymbol || commaLength != 0) {
    return false;
  }
  const auto& commas = context.state->commaMarks;
  if (commaWord >= commas.size() || commas[commaWord] == 0) return false;
  bool row = false;
  for (const CommaListCodes& r : CommaListRowCodes()) {
    if (member.grammarSymbol != r.member) continue;
    // A row fits when its member symbol matches and the derivation yields the row's list result.
    // The row's flagged result counts only when the derivation also has the variant flag.
    const bool flagged =
        (derivation.flags & kItemVariantFlag) != 0 && derivation.grammarSymbol == r.flaggedResult;
    if (flagged || derivation.grammarSymbol == r.listResult) {
      row = true;
      break;
    }
  }
  if (!row) return false;
  // A bundle offset refers to the feature store of the cell that holds the item, so the member's
  // own cell is looked up again here. With offset 0 or without a store the bundle stays empty.
  const ChartCell* cell = CellAt(*context.state, memberLength, lastWord);
  std::span<const uint16_t> bundle;
  if (member.bundleOffset != 0 && cell != nullptr && cell->FeatureStore) {
    bundle = cell->FeatureStore->Bundle(member.bundleOffset);
  }
  // The constraint is the empty bundle: any well-formed bundle is compatible with it.
  return FeatureBundle::IsCompatible(context.grammar->Features(), FeatureConstraint{0, 0, 0},
                                     bundle);
}

}  // namespace

// Must run before IsOpenCommaList, which reads both mark lists. Resizing zeroes only the entries
// it adds, so marks already present are kept.
void MarkPhraseBoundaries(SentenceState& state) {
  const uint16_t n = state.wordCount;
  state.boundaryMarks.resize(size_t{n} + 1, 0);
  state.commaMarks.resize(n, 0);
  // The extra entry after the last word makes the sentence end count as a boundary. With 5 words,
  // a span ending at word 4 looks at entry 5 and finds 1.
  state.boundaryMarks[n] = 1;
  for (uint16_t i = 0; i < n; ++i) {
    const ChartCell* cell = CellAt(state, 0, i);
    if (cell == nullptr) continue;
    for (uint16_t k = 0; k < cell->ItemCount; ++k) {
      // With both marks set, further readings of this word cannot change anything.
      if (state.boundaryMarks[i] == 1 && state.commaMarks[i] == 1) break;
      const ChartItem& item = cell->Items[k];
      // For a lexical item firstIndex is a position in the sentence's readings. Other items use it
      // for a child, so they must be skipped before it is used here.
      if (!item.IsLexical() || item.firstIndex >= state.readings.size()) continue;
      const FinePOS_EX reading = state.EntryOfWord(item.firstIndex);
      bool isComma = false;
      if (!IsPhraseEnding(static_cast<uint16_t>(CategoryValueOf(reading)), &isComma)) continue;
      state.boundaryMarks[i] = 1;
      // A comma gets both marks; the other phrase endings get only the boundary mark.
      if (isComma) state.commaMarks[i] = 1;
    }
  }
}

namespace {

// InitScoredItem, in line in the scoring of every derivation of the forest.
[[gnu::always_inline]] inline void StartScoredItem(ScoredItem& item, const ChartItem& chartItem,
                                                   uint16_t lengthMinusOne, uint16_t lastWord,
                                                   uint16_t cellFlags) {
  // The item has to be cleared first: the flags below are only OR-ed in, and the feature offset is
  // written only when the chart item has a bundle.
  item.Clear();
  item.symbol = chartItem.grammarSymbol;
  if (item.symbol < GrammarTables::kFirstAnonymousSymbol) {
    // IsFunctionSymbol, without a call for every derivation scored.
    static const std::bitset<0x10000>& functionSymbols = FunctionSymbolBits();
    if (!functionSymbols[item.symbol]) item.flags |= kScoredContentFlag;
  } else {
    item.flags |= kScoredAuxiliaryFlag;
  }
  if ((cellFlags & kCellSequenceSpanFlag) != 0) item.flags |= kScoredSequenceSpanFlag;
  if ((cellFlags & kCellCutsHyphenSequenceFlag) != 0) item.flags |= kScoredHyphenBoundaryFlag;
  if ((chartItem.flags & kItemVariantFlag) != 0) item.flags |= kScoredVariantFlag;
  if ((chartItem.flags & kItemRuleMatchFlag) != 0) item.flags |= kScoredRuleMatchFlag;
  if (chartItem.bundleOffset != 0) item.featureOffset = chartItem.bundleOffset;
  // The open-list bit is kept as an item flag because the rule number handed to the scoring has
  // that bit removed.
  if ((chartItem.ruleIndex & kOpenCommaListRuleBit) != 0) item.flags |= kScoredOpenCommaListFlag;
  item.lengthMinusOne = lengthMinusOne;
  item.lastWord = lastWord;
}

}  // namespace

void InitScoredItem(ScoredItem& item, const ChartItem& chartItem, uint16_t lengthMinusOne,
                    uint16_t lastWord, uint16_t cellFlags) {
  StartScoredItem(item, chartItem, lengthMinusOne, lastWord, cellFlags);
}

namespace {

// ScoreItem, with the reading's parts of a lexical item known (or null: worked out here). The
// features are asked for directly, not through their uniform wrappers: the forest scores
// hundreds of thousands of derivations a text, and a call layer per feature showed.
[[gnu::always_inline]] inline float ScoreWithReading(ScoringContext& context, ScoredItem& item,
                                                     const ForestNode* left,
                                                     const ForestNode* right, uint16_t rule,
                                                     const ReadingScoreParts* reading) {
  // The terms are added one by one in a fixed order. Float addition is not associative, so
  // regrouping them can change the last bits of a score and with it the choice between near-equal
  // derivations.
  float s = RuleProbabilityOf(context, item.symbol, item.flags, rule) *
            ScoreFeatureWeight(kRulepRow);
  // Without a left child there is nothing to balance, so leaves skip this term.
  if (left != nullptr) {
    s = s +
        StructuralBalanceFeature(context, item, left, right, rule) * ScoreFeatureWeight(kSbalRow);
  }
  if (item.IsLexical()) {
    // Both branches give two values, weighted separately below. When the reading's parts are
    // known, its stored preferences are used instead of being worked out again.
    const std::array<float, 2> dictionary =
        reading != nullptr ? TranslationDictionaryFeatures(context, item, reading->preferences)
                           : LexicalDictionaryFeatures(context, item);
    s = s + dictionary[0] * ScoreFeatureWeight(kDictpRow);
    s = s + dictionary[1] * ScoreFeatureWeight(kDictp2Row);
    const float capitalisation = reading != nullptr
                                     ? reading->capitalisation
                                     : CapitalisationFeature(context, item, left, right, rule);
    s = s + capitalisation * ScoreFeatureWeight(kCapsRow);
  }
  // SelectionalRestrictionFeature, SecondRestrictionFeature and ClosenessFeature.
  context.selres = 0.0f;
  context.nselres = 0.0f;
  context.dist = 0.0f;
  // The three results come back through the context fields, not as a return value. They are zeroed
  // before each call so that no value from the previously scored derivation can enter this sum.
  ApplySemanticOperations(context, item, left, right, rule);
  s = s + context.selres * ScoreFeatureWeight(kSelresRow);
  s = s + context.nselres * ScoreFeatureWeight(kNselresRow);
  s = s + context.dist * ScoreFeatureWeight(kDistRow);
  const float w = context.state->userLearningWeight;
  if (item.IsLexical() && w > kLearningThreshold) {
    s = s + UserLearningFeature(context, item, left, right, rule) * w;
  }
  return s;
}

}  // namespace

// The item must already be set up by InitScoredItem, and the rule must come without its open-list
// bit, since nothing here clears it.
float ScoreItem(ScoringContext& context, ScoredItem& item, const ForestNode* left,
                const ForestNode* right, uint16_t rule) {
  return ScoreWithReading(context, item, left, right, rule, nullptr);
}

// Passes no children, so the structural balance term drops out. The reading's parts are used only
// if the item is lexical.
float ScoreLeaf(ScoringContext& context, ScoredItem& item, uint16_t rule,
                const ReadingScoreParts& reading) {
  return ScoreWithReading(context, item, nullptr, nullptr, rule, &reading);
}

float ScoreItemWithChildren(ScoringContext& context, ScoredItem& item, const ChartItem& chartItem,
                            const ForestNode* left, const ForestNode* right,
                            uint16_t lengthMinusOne, uint16_t lastWord, uint16_t cellFlags) {
  StartScoredItem(item, chartItem, lengthMinusOne, lastWord, cellFlags);
  // ScoreItem in line: this runs for every derivation of the forest.
  return ScoreWithReading(context, item, left, right,
                          static_cast<uint16_t>(chartItem.ruleIndex & ~kOpenCommaListRuleBit),
                          nullptr);
}

float ScoreLexicalReading(const ScoringContext& context, const FinePOS_EX& reading,
                          uint16_t lengthMinusOne, uint16_t lastWord) {
  return WeightedReadingScore(ReadingScorePartsOf(context, reading, lengthMinusOne, lastWord));
}

// Depends only on the reading and its span, not on a rule or children, so the result can be kept
// and handed to both WeightedReadingScore and ScoreLeaf.
ReadingScoreParts ReadingScorePartsOf(const ScoringContext& context, const FinePOS_EX& reading,
                                      uint16_t lengthMinusOne, uint16_t lastWord) {
  const SpanReading span{lengthMinusOne, lastWord, reading};
  return {DictionaryPreferences(context, span), ReadingCapitalisation(context, span)};
}

// Uses the same weight rows as the dictionary and capitalisation terms of the full item score, but
// leaves out the rule, semantic and user-learning terms.
float WeightedReadingScore(const ReadingScoreParts& parts) {
  float s = parts.preferences[0] * ScoreFeatureWeight(kDictpRow);
  s = s + parts.preferences[1] * ScoreFeatureWeight(kDictp2Row);
  s = s + parts.capitalisation * ScoreFeatureWeight(kCapsRow);
  return s;
}

float RulePriorScore(ScoringContext& context, const ChartItem& chartItem) {
  const uint32_t symbol = chartItem.grammarSymbol;
  // No scored item exists yet, so the one flag passed on is worked out here. Symbol 0 counts as
  // auxiliary along with the anonymous symbols, unlike in StartScoredItem, which tests only for
  // anonymous ones.
  const uint16_t flags =
      symbol == 0 || symbol >= GrammarTables::kFirstAnonymousSymbol ? kScoredAuxiliaryFlag : 0;
  const auto rule = static_cast<uint16_t>(chartItem.ruleIndex & ~kOpenCommaListRuleBit);
  return RuleProbabilityOf(context, symbol, flags, rule) * ScoreFeatureWeight(kRulepRow);
}

// Here b is the span's length minus one and a its last word. The comma can sit in either child, so
// two shapes are tried: list part + (comma + member), then (list part + comma) + member.
bool IsOpenCommaList(const ScoringContext& context, const ChartItem& d, uint16_t b, uint16_t a) {
  const auto& flags = context.grammar->Contents().commaListRuleFlags;
  // The flags are indexed by the plain rule number; with the open-list bit left in, the index
  // would be 0x8000 too high.
  const uint16_t rule = d.ruleIndex & ~kOpenCommaListRuleBit;
  if (rule >= flags.size() || flags[rule] == 0) return false;
  const auto& boundaries = context.state->boundaryMarks;
  // If a phrase boundary, or the sentence end, follows the span directly, the list does not
  // continue and is not open.
  if (size_t{a} + 1 >= boundaries.size() || boundaries[a + 1] == 1) return false;
  const SentenceState& state = *context.state;
  // The split is the right child's length minus one. For words 2 to 6 (b = 4, a = 6) and k = 1,
  // the right child covers words 5 to 6 and the left one, with length minus one 4 - 1 - 1 = 2 and
  // last word 4, covers words 2 to 4.
  const uint16_t k = d.split;
  if (k > b) return false;
  const ChartItem* right = ItemAt(CellAt(state, k, a), d.secondIndex);
  const ChartItem* left = ItemAt(CellAt(state, b - k - 1u, a - k - 1u), d.firstIndex);
  if (right == nullptr || left == nullptr) return false;
  // First shape: the right child splits into comma and member. Continuing the example with k2 = 0,
  // the member is word 6 and the comma part has length 1 - 0 - 1 = 0 and stands at word 5.
  // Requiring k2 < k leaves at least one word for the comma.
  if (right->split <= 253 && right->split < k) {
    const uint16_t k2 = right->split;
    const ChartItem* rr = ItemAt(CellAt(state, k2, a), right->secondIndex);
    if (rr != nullptr && MatchCommaListPart(context, d, *left, static_cast<uint16_t>(k - k2 - 1),
                                            static_cast<uint16_t>(a - k2 - 1), *rr, k2, a)) {
      return true;
    }
  }
  const uint16_t leftLength = static_cast<uint16_t>(b - k - 1);
  // Second shape: the left child splits into list part and comma. In the example leftLength is 2;
  // with kl = 0 the comma is word 4, the list part covers words 2 to 3, and the whole right child,
  // words 5 to 6, is the member.
  if (left->split <= 253 && left->split < leftLength) {
    const uint16_t kl = left->split;
    const ChartItem* ll =
        ItemAt(CellAt(state, leftLength - kl - 1u, a - k - 1u - kl - 1u), left->firstIndex);
    if (ll != nullptr) {
      return MatchCommaListPart(context, d, *ll, kl, static_cast<uint16_t>(a - k - 1), *right, k,
                                a);
    }
  }
  return false;
}
