// The rule set that offers English spelling variants of every word of a text besides the text
// itself.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/model/Entry_EX.h"
#include "dictionary/morphology/E_Source_Morphology_Rewriter.h"
#include "dictionary/rulesets/RuleSet.h"

class VariantlessTextMemo;

// Stateless; Apply's callback is not used.
class Morphology_E_Source_RewriterRuleSetRep : public RuleSet<Entry_EX>::RuleSetRep_ {
 public:
  // The text with a trivial acceptor, then, word by word, the text with that one word replaced
  // by each of its spelling variants, each with a p-value lowering acceptor.
  ForwardIterator<RuleApplicationResult<Entry_EX>> Apply(
      const RuleApplicationResult<Entry_EX>& input, MaybeAnyLongerCallback* callback) override;
  RuleSet<Entry_EX>::RuleSetRep_* Clone() override;
  bool KeepsNoCallState() const override { return true; }
  // No word of the text has a spelling variant that fits a candidate. Answered from the
  // thread's VariantlessTextMemo when it holds the text.
  bool LeavesUnchanged(const RuleApplicationResult<Entry_EX>& input) const override;

 private:
  // LeavesUnchanged's answer by analysing every word of text; with a memo, a word it knows to
  // have no variant alone is not analysed again, and a word found to have none is noted in it.
  static bool HasNoVariant(const char* text, VariantlessTextMemo* memo);
};

RuleSet<Entry_EX> MakeMorphologyRuleSet();

// Receives the variants of one word of a text and appends the text with that word replaced.
class xxCompositeWordOutputter : public E_Source_Morphology_Rewriter::Output {
 public:
  xxCompositeWordOutputter(std::vector<RuleApplicationResult<Entry_EX>>& results,
                           const char* textStart)
      : results_(results), textStart_(textStart) {}

  // The word being analysed: [wordStart, rest) of the text.
  void SetWord(const char* wordStart, const char* rest) {
    wordStart_ = wordStart;
    rest_ = rest;
  }

  // Drops a variant that would make the text longer than 255 characters.
  void AddVariant(const char* variant) override;

 private:
  std::vector<RuleApplicationResult<Entry_EX>>& results_;
  const char* textStart_;
  const char* wordStart_ = nullptr;
  const char* rest_ = nullptr;
};

// The text from textStart up to wordStart, then variant, then rest.
std::string ReplaceWordInText(const char* variant, const char* textStart, const char* wordStart,
                              const char* rest);
