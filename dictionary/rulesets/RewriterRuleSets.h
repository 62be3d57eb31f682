// The morphology rule sets a rewriting dictionary runs a word through, chosen by the number of
// the dictionary it wraps.
#pragma once

#include <cstdint>
#include <vector>

#include "core/model/Dictionary_EX.h"
#include "core/model/Entry_EX.h"
#include "dictionary/rulesets/RuleSet.h"

// In application order: user dictionaries (10000 to 30000) start with the special-token rule
// set, technical ones (100 to 997) with the first-word suffix rule set, others with neither; then
// hyphens, "Mac" prefixes, spelling variants, English suffixes and case matching. So a system or
// temporary dictionary gets five rule sets, every other six.
std::vector<RuleSet<Entry_EX>> BuildRewriterRuleSets(uint16_t dictionaryNumber);

// The list for the dictionary's own number (GetDictionaryNumber).
std::vector<RuleSet<Entry_EX>> BuildRewriterRuleSets(const Dictionary_EX& dictionary);
