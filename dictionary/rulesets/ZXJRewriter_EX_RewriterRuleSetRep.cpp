// The special-token rule set.
#include "dictionary/rulesets/ZXJRewriter_EX_RewriterRuleSetRep.h"

#include "dictionary/rulesets/TrivialEntryAcceptor.h"

// Turns the special tokens inside a candidate back into plain characters, so that "zxjMINUS5"
// becomes "-5". Apply yields one candidate whether or not anything was replaced, and
// LeavesUnchanged runs the same replacement beforehand so that a lookup can skip that step. Both
// must therefore go through this function to agree.
std::string ReplaceZXJTokens(std::string_view text) {
  std::string out(text);
  if (out.find("zxj") == std::string::npos) return out;
  for (const ZXJTokenReplacement& pair : ZXJTokenReplacements) {
    const std::string_view token(pair.token);
    // No replacement holds a letter, so none can complete a new token: one pass finds them all.
    for (std::size_t at = out.find(token); at != std::string::npos; at = out.find(token, at)) {
      out.replace(at, token.size(), pair.replacement);
    }
  }
  return out;
}

ForwardIterator<RuleApplicationResult<Entry_EX>> ZXJRewriter_EX_RewriterRuleSetRep::Apply(
    const RuleApplicationResult<Entry_EX>& input, MaybeAnyLongerCallback*) {
  return MakeSingleResultIterator(RuleApplicationResult<Entry_EX>(
      ReplaceZXJTokens(input.text), TrivialEntryAcceptor<Entry_EX>()));
}

bool ZXJRewriter_EX_RewriterRuleSetRep::LeavesUnchanged(
    const RuleApplicationResult<Entry_EX>& input) const {
  const std::string_view text(input.text);
  // The search for "zxj" spares most words the copy. A text such as "zxjfoo" has the prefix but no
  // token, so only the full replacement can tell.
  return text.find("zxj") == std::string_view::npos || ReplaceZXJTokens(text) == text;
}

RuleSet<Entry_EX>::RuleSetRep_* ZXJRewriter_EX_RewriterRuleSetRep::Clone() {
  return new ZXJRewriter_EX_RewriterRuleSetRep;
}

RuleSet<Entry_EX> MakeZXJRuleSet() {
  return RuleSet<Entry_EX>(new ZXJRewriter_EX_RewriterRuleSetRep);
}
