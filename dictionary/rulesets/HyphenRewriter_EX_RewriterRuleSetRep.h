// The rule set that writes the hyphen token back as "-" and offers a hyphenated word also closed
// up and split in two.
#pragma once

#include <string>
#include <string_view>

#include "core/model/Entry_EX.h"
#include "dictionary/rulesets/RuleSet.h"

// The text the English analysis writes for a hyphen inside a word.
inline constexpr std::string_view kHyphenToken = "zxqHYPHEN";

// Stateless; every candidate carries a trivial acceptor.
class HyphenRewriter_EX_RewriterRuleSetRep : public RuleSet<Entry_EX>::RuleSetRep_ {
 public:
  // One to three candidates: the text with its hyphen tokens written as "-"; then, when the first
  // "-" stands between two letters (blanks around it ignored), the two halves joined directly
  // and joined by one blank. Only the first hyphen is split. A text ending in "-" tells callback
  // that a longer headword (the word continued after the hyphen) may exist.
  ForwardIterator<RuleApplicationResult<Entry_EX>> Apply(
      const RuleApplicationResult<Entry_EX>& input, MaybeAnyLongerCallback* callback) override;
  RuleSet<Entry_EX>::RuleSetRep_* Clone() override;
  bool KeepsNoCallState() const override { return true; }
  // A text without "-" and without the hyphen token.
  bool LeavesUnchanged(const RuleApplicationResult<Entry_EX>& input) const override;
};

RuleSet<Entry_EX> MakeHyphenRuleSet();

// Every kHyphenToken of text replaced by "-".
std::string ReplaceHyphenTokens(std::string_view text);
