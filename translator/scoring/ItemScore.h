// The item score (a weighted sum of the nine features), the two cheap scores the chart parser
// uses while it fills the chart, the per-sentence phrase marks and the comma-list check.
#pragma once

#include <cstdint>

#include "translator/chart/ChartItem.h"
#include "translator/scoring/ScoredItem.h"
#include "translator/scoring/ScoringContext.h"

struct ForestNode;
class SentenceState;

// Sets the boundary and comma marks of the sentence's words from the readings of the one-word
// cells.
void MarkPhraseBoundaries(SentenceState& state);

// Resets the item and takes the chart item's symbol, flags and bundle for the span.
void InitScoredItem(ScoredItem& item, const ChartItem& chartItem, uint16_t lengthMinusOne,
                    uint16_t lastWord, uint16_t cellFlags);

float ScoreItem(ScoringContext& context, ScoredItem& item, const ForestNode* left,
                const ForestNode* right, uint16_t rule);

// InitScoredItem, then ScoreItem with the chart item's rule (its comma-list bit cleared).
float ScoreItemWithChildren(ScoringContext& context, ScoredItem& item, const ChartItem& chartItem,
                            const ForestNode* left, const ForestNode* right,
                            uint16_t lengthMinusOne, uint16_t lastWord, uint16_t cellFlags);

// ScoreItem of a lexical item with its readings (a leaf of the forest), its reading's parts known.
float ScoreLeaf(ScoringContext& context, ScoredItem& item, uint16_t rule,
                const ReadingScoreParts& reading);

float ScoreLexicalReading(const ScoringContext& context, const FinePOS_EX& reading,
                          uint16_t lengthMinusOne, uint16_t lastWord);
// The features ScoreLexicalReading weighs, and their weighted sum.
ReadingScoreParts ReadingScorePartsOf(const ScoringContext& context, const FinePOS_EX& reading,
                                      uint16_t lengthMinusOne, uint16_t lastWord);
float WeightedReadingScore(const ReadingScoreParts& parts);

// The rule's prior score for the chart item: its rule probability feature, weighted.
float RulePriorScore(ScoringContext& context, const ChartItem& chartItem);

// Whether a binary derivation over the span closes a comma list that the sentence continues.
bool IsOpenCommaList(const ScoringContext& context, const ChartItem& derivation,
                     uint16_t lengthMinusOne, uint16_t lastWord);

// The bit of a chart item's rule index that marks an open comma list.
inline constexpr uint16_t kOpenCommaListRuleBit = 0x8000;
