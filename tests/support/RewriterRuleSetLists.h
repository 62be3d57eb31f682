// The rule-set lists a rewriting dictionary builds for a dictionary number, for tests that drive
// rule sets through RuleSetLookupDriver.
#pragma once

#include <cstdint>
#include <vector>

#include "dictionary/rulesets/Affix_EX_RewriterRuleSetRep.h"
#include "dictionary/rulesets/CaseMatchingAcceptor_EX_RewriterRuleSetRep.h"
#include "dictionary/rulesets/HyphenRewriter_EX_RewriterRuleSetRep.h"
#include "dictionary/rulesets/Morphology_E_Source_RewriterRuleSetRep.h"
#include "dictionary/rulesets/ZXJRewriter_EX_RewriterRuleSetRep.h"

// User dictionaries (10000 to 30000) start with the special-token rule set, technical ones (100
// to 997) with the first-word suffix rule set; every list goes on with hyphen, "Mac" prefixes,
// spelling variants, suffixes and case matching.
inline std::vector<RuleSet<Entry_EX>> RewriterRuleSetsFor(uint16_t dictionaryNumber) {
  std::vector<RuleSet<Entry_EX>> rules;
  if (dictionaryNumber >= 10000 && dictionaryNumber <= 30000) {
    rules.push_back(MakeZXJRuleSet());
  } else if (dictionaryNumber >= 100 && dictionaryNumber <= 997) {
    rules.push_back(MakeFirstWordSuffixRuleSet());
  }
  rules.push_back(MakeHyphenRuleSet());
  rules.push_back(MakeMacPrefixRuleSet());
  rules.push_back(MakeMorphologyRuleSet());
  rules.push_back(MakeEnglishSuffixRuleSet());
  rules.push_back(MakeCaseMatchingRuleSet());
  return rules;
}
