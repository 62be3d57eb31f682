// Which translations of a dictionary reading may be used in the sentence being translated.
#pragma once

#include "core/model/FinePOS_EX.h"
#include "core/model/Paraphrase_EX.h"
#include "dictionary/model/FeatureVector.h"

// A feature-restricted translation that the sentence's features do not match is excluded unless
// the user has stored a learning weight for it (any weight) in a dictionary whose learning
// capability is available.
bool IsContextExcluded(const FeatureVector& features, const FinePOS_EX& reading,
                       const Paraphrase_EX& translation);

// True when the translation must not be used: excluded by the context, or blocked by the user
// (a learned weight of exactly -1 in the reading's dictionary).
bool CheckEntryCandidate(const FinePOS_EX& reading, const Paraphrase_EX& translation,
                         const FeatureVector& features);
