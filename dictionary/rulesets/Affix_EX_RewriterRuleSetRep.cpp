// The affix rule sets.
#include "dictionary/rulesets/Affix_EX_RewriterRuleSetRep.h"

#include "core/text/StringUtilities.h"
#include "dictionary/rulesets/AffixRuleIteratorRep.h"

// Connects rule tables to the lookup: Apply starts an iterator over the input's text and the set's
// table, and LeavesUnchanged tests the same table without making an iterator, so a caller can
// learn beforehand that no rewriting would come. The first-word set differs in judging and
// rewriting only the leading word of a longer text. The sets hold a view of their table, which the
// iterators and clones share.
ForwardIterator<RuleApplicationResult<Entry_EX>> Affix_EX_RewriterRuleSetRep::Apply(
    const RuleApplicationResult<Entry_EX>& input, MaybeAnyLongerCallback*) {
  return ForwardIterator<RuleApplicationResult<Entry_EX>>(
      new AffixRuleIteratorRep(input.text, rules_));
}

bool Affix_EX_RewriterRuleSetRep::LeavesUnchanged(
    const RuleApplicationResult<Entry_EX>& input) const {
  return !AnyAffixRuleApplies(rules_, input.text);
}

RuleSet<Entry_EX>::RuleSetRep_* Affix_EX_RewriterRuleSetRep::Clone() {
  return new Affix_EX_RewriterRuleSetRep(rules_);
}

ForwardIterator<RuleApplicationResult<Entry_EX>> FirstWordAffix_EX_RewriterRuleSetRep::Apply(
    const RuleApplicationResult<Entry_EX>& input, MaybeAnyLongerCallback*) {
  return ForwardIterator<RuleApplicationResult<Entry_EX>>(
      new FirstWordAffixRuleIteratorRep(input.text, rules_));
}

// The first NextWord call moves cursor, so the second one asks for the second word. "toys" alone
// finds none there and counts as unchanged, whatever the table says about it.
bool FirstWordAffix_EX_RewriterRuleSetRep::LeavesUnchanged(
    const RuleApplicationResult<Entry_EX>& input) const {
  const char* cursor = input.text;
  const std::string firstWord = NextWord(cursor);
  return NextWord(cursor).empty() || !AnyAffixRuleApplies(rules_, firstWord.c_str());
}

// Needs its own override: the inherited Clone would give a set that rewrites the whole text.
RuleSet<Entry_EX>::RuleSetRep_* FirstWordAffix_EX_RewriterRuleSetRep::Clone() {
  return new FirstWordAffix_EX_RewriterRuleSetRep(rules_);
}

RuleSet<Entry_EX> MakeMacPrefixRuleSet() {
  return RuleSet<Entry_EX>(new Affix_EX_RewriterRuleSetRep(MacPrefixRules()));
}

RuleSet<Entry_EX> MakeEnglishSuffixRuleSet() {
  return RuleSet<Entry_EX>(new Affix_EX_RewriterRuleSetRep(EnglishSuffixRules()));
}

RuleSet<Entry_EX> MakeFirstWordSuffixRuleSet() {
  return RuleSet<Entry_EX>(new FirstWordAffix_EX_RewriterRuleSetRep(FirstWordSuffixRules()));
}
