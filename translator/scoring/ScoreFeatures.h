// The score features of grammar rules, coordination balance, dictionary preference,
// capitalisation and user learning.
#pragma once

#include <array>
#include <cstdint>

#include "translator/scoring/ScoredItem.h"
#include "translator/scoring/ScoringContext.h"

struct ForestNode;

// The code of a grammar symbol the scoring names; 0xFFFFFFFF when the symbol list lacks it.
uint32_t ScoringSymbol(const char* name);

float RuleProbabilityFeature(ScoringContext& context, ScoredItem& item, const ForestNode* left,
                             const ForestNode* right, uint16_t rule);
// The symbol of a run of capitalised words, which the rule-probability feature favours.
uint32_t CapsSequenceSymbol();
// The symbol of the top of a fragment chain, which has no coordination balance.
uint32_t ChainTopSymbol();
// The same for an item known only by its symbol and scored-item flags: what the chart parser
// asks for every item it builds, without making a scored item. In line: the forest asks for
// every derivation it scores.
inline float RuleProbabilityOf(const ScoringContext& context, uint32_t symbol, uint16_t flags,
                               uint16_t rule) {
  float r = 0.0f;
  const uint16_t skip = kScoredLexicalFlag | kScoredAuxiliaryFlag | kScoredRawWordsFlag;
  if ((flags & skip) == 0 && rule != kNoRule) r = context.RuleLogProbability(rule);
  if (symbol == context.capsSequenceSymbol) r = r + 2.0f;
  if ((flags & kScoredOpenCommaListFlag) != 0) r = r - 5.0f;
  if ((flags & kScoredHyphenBoundaryFlag) != 0) r = r - 5.0f;
  return r;
}
// Also sets the item's length and coordination summary. More than 100 conjuncts raise
// HitLimitException.
float StructuralBalanceFeature(ScoringContext& context, ScoredItem& item, const ForestNode* left,
                               const ForestNode* right, uint16_t rule);
float DictionaryPreference(const ScoringContext& context, const SpanReading& reading,
                           unsigned selector);
// DictionaryPreference for selectors 0 and 1 at once.
std::array<float, 2> DictionaryPreferences(const ScoringContext& context,
                                           const SpanReading& reading);
// DictionaryFeature and SecondDictionaryFeature at once.
std::array<float, 2> LexicalDictionaryFeatures(const ScoringContext& context,
                                               const ScoredItem& item);
// LexicalDictionaryFeatures of a lexical item with its readings, from its reading's preferences.
std::array<float, 2> TranslationDictionaryFeatures(const ScoringContext& context,
                                                   const ScoredItem& item,
                                                   std::array<float, 2> preferences);
float DictionaryFeature(ScoringContext& context, ScoredItem& item, const ForestNode* left,
                        const ForestNode* right, uint16_t rule);
float SecondDictionaryFeature(ScoringContext& context, ScoredItem& item, const ForestNode* left,
                              const ForestNode* right, uint16_t rule);
float ReadingCapitalisation(const ScoringContext& context, const SpanReading& reading);
float CapitalisationFeature(ScoringContext& context, ScoredItem& item, const ForestNode* left,
                            const ForestNode* right, uint16_t rule);
// Sets the item's learned flag when the translation has a learned weight.
float UserLearningFeature(ScoringContext& context, ScoredItem& item, const ForestNode* left,
                          const ForestNode* right, uint16_t rule);
