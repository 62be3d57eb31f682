// The affix rule sets: plurals, family names in the plural and "Mac"/"Mc" names found through
// the entry of their base form.
#pragma once

#include <span>

#include "core/model/Entry_EX.h"
#include "dictionary/morphology/AffixRule.h"
#include "dictionary/rulesets/RuleSet.h"

// Holds only the table (not owned, constant data). Apply's callback is not used.
class Affix_EX_RewriterRuleSetRep : public RuleSet<Entry_EX>::RuleSetRep_ {
 public:
  explicit Affix_EX_RewriterRuleSetRep(std::span<const AffixRule> rules) : rules_(rules) {}

  // An AffixRuleIteratorRep over the input text.
  ForwardIterator<RuleApplicationResult<Entry_EX>> Apply(
      const RuleApplicationResult<Entry_EX>& input, MaybeAnyLongerCallback* callback) override;
  RuleSet<Entry_EX>::RuleSetRep_* Clone() override;
  bool KeepsNoCallState() const override { return true; }
  // No rule of the table applies to the text: the iterator would offer the text alone, and its
  // acceptor's notice would only end an iterator that has nothing more to offer.
  bool LeavesUnchanged(const RuleApplicationResult<Entry_EX>& input) const override;

 protected:
  std::span<const AffixRule> rules_;
};

// Rewrites the first word of a text of several words only.
class FirstWordAffix_EX_RewriterRuleSetRep : public Affix_EX_RewriterRuleSetRep {
 public:
  using Affix_EX_RewriterRuleSetRep::Affix_EX_RewriterRuleSetRep;

  // A FirstWordAffixRuleIteratorRep over the input text.
  ForwardIterator<RuleApplicationResult<Entry_EX>> Apply(
      const RuleApplicationResult<Entry_EX>& input, MaybeAnyLongerCallback* callback) override;
  RuleSet<Entry_EX>::RuleSetRep_* Clone() override;
  bool KeepsNoCallState() const override { return true; }
  // A single word, or no rule of the table applies to the first word.
  bool LeavesUnchanged(const RuleApplicationResult<Entry_EX>& input) const override;
};

// Over MacPrefixRules.
RuleSet<Entry_EX> MakeMacPrefixRuleSet();
// Over EnglishSuffixRules.
RuleSet<Entry_EX> MakeEnglishSuffixRuleSet();
// Over FirstWordSuffixRules.
RuleSet<Entry_EX> MakeFirstWordSuffixRuleSet();
