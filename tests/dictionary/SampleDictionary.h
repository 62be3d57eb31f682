// Test support: a small dictionary description that uses every part of the compiled format.
#pragma once

#include "dictionary/compiled/CompiledDictionaryDescription.h"

// Entries in this order: "bill" (two fine POS), "Bill", "billboard", "go" (a CF base with a
// feature list and two members in other entries), "went", "gone", "walk" (a CF base without a
// feature list whose member is its own second fine POS), "zebra" (no fine POS). Paraphrases
// with and without an argument frame and a bitset, with 0, 1 and 3 dialect renderings and 1 to
// 4 forms, with and without a fallback form; an almighty-idiom table with some kinds empty;
// grammatical-form words given out of order.
CompiledDictionaryDescription SampleDictionary();

// The places of the sample's CF groups.
inline constexpr FinePOSPlace kGoBase{3, 0};
inline constexpr FinePOSPlace kWalkBase{6, 0};
