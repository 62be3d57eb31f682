/*
 * Works purely from items already in two chart cells, ignoring excluded ones: the one-word cell
 * must hold nothing but noun group openers, and the two-word cell at least one noun phrase or noun
 * group.
 */
#include "translator/selection/NounGroupCuts.h"

#include <cstdint>

#include "translator/scoring/ScoreFeatures.h"

namespace {

bool NotExcluded(const ChartItem& item) { return (item.flags & kItemExcludedFlag) == 0; }

// Words that only ever open a noun group; "those", "this" or "that" may stand for one (they
// have pronoun readings too) and end a piece.
bool OnlyOpensNounGroup(const ChartCell& word) {
  static const uint32_t article = ScoringSymbol("ART");
  static const uint32_t determiner = ScoringSymbol("DET");
  static const uint32_t adjective = ScoringSymbol("ADJ");
  // Stays false when no lexical item is left, so a word without readings never blocks a cut.
  bool any = false;
  for (uint16_t i = 0; i < word.ItemCount; ++i) {
    const ChartItem& item = word.Items[i];
    // Non-lexical items are passed over, since a noun phrase item over this same word would
    // otherwise fail the test below.
    if (!NotExcluded(item) || !item.IsLexical()) continue;
    if (item.grammarSymbol != article && item.grammarSymbol != determiner &&
        item.grammarSymbol != adjective) {
      return false;
    }
    any = true;
  }
  return any;
}

bool CanBeNounGroup(const ChartCell& span) {
  static const uint32_t nounPhrase = ScoringSymbol("NP");
  static const uint32_t nounGroup = ScoringSymbol("Nom");
  for (uint16_t i = 0; i < span.ItemCount; ++i) {
    const ChartItem& item = span.Items[i];
    if (NotExcluded(item) && (item.grammarSymbol == nounPhrase || item.grammarSymbol == nounGroup))
      return true;
  }
  return false;
}

}  // namespace

bool CutsNounGroup(const ChartCell& wordBefore, const ChartCell& bothWords) {
  return OnlyOpensNounGroup(wordBefore) && CanBeNounGroup(bothWords);
}
