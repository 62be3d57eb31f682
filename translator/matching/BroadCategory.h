// Whether one reading's grammar category falls under the broad category of another reading.
#pragma once

#include <cstdint>

#include "core/model/FinePOS_EX.h"

// Bit 0: the reading's second grammar code has "1" at its fourth character; bit 1: "1" at its
// fifth.
uint32_t PrepositionTypeBits(FinePOS_EX reading);

// Equal types, or either type 0 (untyped) or 3 (both): only types 1 and 2 exclude each other.
bool PrepositionTypesCompatible(FinePOS_EX a, FinePOS_EX b);

// By the high-level part of speech of a's category: b's category name begins with "N" for a
// noun, "V" for a verb, "ADJ" for an adjective, "ADV" for an adverb, "PREP" (with compatible
// preposition types) for a preposition, and is exactly "PP" or "CONJ" for a prepositional phrase
// or a conjunction. Other parts of speech, and categories of 15000 and above, match nothing.
bool MatchesBroadCategory(FinePOS_EX a, FinePOS_EX b);
