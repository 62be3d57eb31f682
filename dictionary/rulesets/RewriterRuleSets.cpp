// The rule-set lists of rewriting dictionaries.
#include "dictionary/rulesets/RewriterRuleSets.h"

#include "dictionary/rulesets/Affix_EX_RewriterRuleSetRep.h"
#include "dictionary/rulesets/CaseMatchingAcceptor_EX_RewriterRuleSetRep.h"
#include "dictionary/model/DictionaryRep_.h"
#include "dictionary/rulesets/HyphenRewriter_EX_RewriterRuleSetRep.h"
#include "dictionary/rulesets/Morphology_E_Source_RewriterRuleSetRep.h"
#include "dictionary/rulesets/ZXJRewriter_EX_RewriterRuleSetRep.h"

// Chooses the rule sets by dictionary number and returns them in the order in which a lookup
// applies them; the overload for a dictionary only reads its number and delegates. At most one
// leading rule set goes before the five common ones: 10000 gets six, 998 gets five.
std::vector<RuleSet<Entry_EX>> BuildRewriterRuleSets(uint16_t dictionaryNumber) {
  std::vector<RuleSet<Entry_EX>> ruleSets;
  // Six is the longest list possible, one leading rule set and five common ones, so no push
  // reallocates.
  ruleSets.reserve(6);
  if (dictionaryNumber >= 10000 && dictionaryNumber <= 30000) {
    ruleSets.push_back(MakeZXJRuleSet());
  } else if (dictionaryNumber >= 100 && dictionaryNumber <= 997) {
    ruleSets.push_back(MakeFirstWordSuffixRuleSet());
  }
  ruleSets.push_back(MakeHyphenRuleSet());
  ruleSets.push_back(MakeMacPrefixRuleSet());
  ruleSets.push_back(MakeMorphologyRuleSet());
  ruleSets.push_back(MakeEnglishSuffixRuleSet());
  ruleSets.push_back(MakeCaseMatchingRuleSet());
  return ruleSets;
}

std::vector<RuleSet<Entry_EX>> BuildRewriterRuleSets(const Dictionary_EX& dictionary) {
  return BuildRewriterRuleSets(dictionary.GetRep()->GetDictionaryNumber());
}
