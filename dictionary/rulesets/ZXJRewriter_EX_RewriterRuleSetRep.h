// The rule set that writes the "zxj" special tokens of the English analysis (dashes, quotation
// marks, bullets, signs) back as the characters that dictionary headwords use.
#pragma once

#include <string>
#include <string_view>

#include "core/model/Entry_EX.h"
#include "dictionary/rulesets/RuleSet.h"

struct ZXJTokenReplacement {
  const char* token;
  const char* replacement;
};

// The six tokens, in the order they are replaced.
inline constexpr ZXJTokenReplacement ZXJTokenReplacements[] = {
    {"zxjDASH", "--"},  {"zxjOPENQ", "\""}, {"zxjCLOSEQ", "\""},
    {"zxjBULLET", "*"}, {"zxjMINUS", "-"},  {"zxjPLUS", "+"},
};

// Stateless; its one candidate carries a trivial acceptor and the callback is not used.
class ZXJRewriter_EX_RewriterRuleSetRep : public RuleSet<Entry_EX>::RuleSetRep_ {
 public:
  ForwardIterator<RuleApplicationResult<Entry_EX>> Apply(
      const RuleApplicationResult<Entry_EX>& input, MaybeAnyLongerCallback* callback) override;
  RuleSet<Entry_EX>::RuleSetRep_* Clone() override;
  bool KeepsNoCallState() const override { return true; }
  // A text that no token replacement changes.
  bool LeavesUnchanged(const RuleApplicationResult<Entry_EX>& input) const override;
};

RuleSet<Entry_EX> MakeZXJRuleSet();

// text with every token of ZXJTokenReplacements replaced, token by token in table order. A text
// without "zxj" comes back unchanged. Every replacement is shorter than its token.
std::string ReplaceZXJTokens(std::string_view text);
