// The semantic features: whether the expectations a rule brings together are met (selres, and
// nselres for third-marked slots) and how close paired slots are (dist).
#pragma once

#include <cstdint>

#include "core/symbols/ArgumentSlotInfo.h"
#include "translator/scoring/ScoredItem.h"
#include "translator/scoring/ScoringContext.h"

struct ForestNode;

// Resets the three semantic results, runs the item's semantic operations and returns selres.
float SelectionalRestrictionFeature(ScoringContext& context, ScoredItem& item,
                                    const ForestNode* left, const ForestNode* right, uint16_t rule);
// The results the last SelectionalRestrictionFeature left.
float SecondRestrictionFeature(ScoringContext& context, ScoredItem& item, const ForestNode* left,
                               const ForestNode* right, uint16_t rule);
float ClosenessFeature(ScoringContext& context, ScoredItem& item, const ForestNode* left,
                       const ForestNode* right, uint16_t rule);

void ApplySemanticOperations(ScoringContext& context, ScoredItem& item, const ForestNode* left,
                             const ForestNode* right, uint16_t rule);

float RestrictionScore(ScoringContext& context, const ArgumentSlotInfo& a,
                       const ArgumentSlotInfo& b);
float RequiredReflexScore(const ScoringContext& context, const ArgumentSlotInfo& frame,
                          const ArgumentSlotInfo& filler, bool unmarked);
// The best score over the common ancestors of two classes (and that ancestor); -1e30 when either
// class has no ancestors. Sets the context's gate.
float ClassPairScore(ScoringContext& context, uint16_t a, uint16_t b, bool allowFlagged, int mode,
                     uint16_t* ancestor = nullptr);
float AncestorScore(const ScoringContext& context, float specificityA, uint16_t ancestor,
                    float specificityB);
float BestCommonClass(ScoringContext& context, ArgumentSlotInfo* out, const ArgumentSlotInfo& a,
                      const ArgumentSlotInfo& b, bool dospeakRule, int mode);
float Closeness(ScoringContext& context, ArgumentSlotInfo& out, const ArgumentSlotInfo& l,
                const ArgumentSlotInfo& r);
void MergeSlots(const ScoringContext& context, ArgumentSlotInfo& out, const ArgumentSlotInfo& l,
                const ArgumentSlotInfo& r);
float AgreementBonus(const ScoringContext& context, const ForestNode* left,
                     const ForestNode* right);

// No flag, no class and no name.
bool IsEmptySlot(const ArgumentSlotInfo& slot);
