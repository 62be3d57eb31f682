// The hyphen rule set.
#include "dictionary/rulesets/HyphenRewriter_EX_RewriterRuleSetRep.h"

#include <utility>
#include <vector>

#include "core/text/StringUtilities.h"
#include "core/handles/VectorByValueForwardIteratorRep_.h"
#include "dictionary/rulesets/TrivialEntryAcceptor.h"

namespace {

// Plain ranges do not depend on the locale and answer false for bytes outside ASCII, also where
// char is signed.
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

using Result = RuleApplicationResult<Entry_EX>;

}  // namespace

std::string ReplaceHyphenTokens(std::string_view text) {
  std::string out(text);
  // The replacement is no letter, so it can never complete a new token: one pass finds them all.
  for (std::size_t at = out.find(kHyphenToken); at != std::string::npos;
       at = out.find(kHyphenToken, at)) {
    out.replace(at, kHyphenToken.size(), "-");
  }
  return out;
}

// Offers the text itself first, then both halves joined and both halves with a space: "well-known"
// gives "well-known", "wellknown", "well known". Only the first '-' splits, so "a-b-c" gives
// "ab-c" and "a b-c" after the text.
ForwardIterator<Result> HyphenRewriter_EX_RewriterRuleSetRep::Apply(
    const Result& input, MaybeAnyLongerCallback* callback) {
  const std::string_view text(input.text);
  const std::size_t hyphen = text.find('-');
  if (hyphen == std::string_view::npos) {
    return MakeSingleResultIterator(
        Result(ReplaceHyphenTokens(text), TrivialEntryAcceptor<Entry_EX>()));
  }
  // True only when the first '-' is also the last character, as in "well-": what follows could
  // still complete the word.
  if (hyphen + 1 == text.size() && callback != nullptr) callback->MaybeAnyLonger();

  std::vector<Result> results;
  results.emplace_back(ReplaceHyphenTokens(text), TrivialEntryAcceptor<Entry_EX>());
  const std::string left = ReplaceHyphenTokens(TrimRightNarrow(text.substr(0, hyphen)));
  const std::string right = ReplaceHyphenTokens(TrimLeftNarrow(text.substr(hyphen + 1)));
  // The empty checks must stand before back() and front(), which need a character. "3-year" has a
  // digit before the hyphen and so keeps the unchanged text alone.
  if (!left.empty() && !right.empty() && IsAsciiLetter(left.back()) &&
      IsAsciiLetter(right.front())) {
    results.emplace_back(left + right, TrivialEntryAcceptor<Entry_EX>());
    results.emplace_back(left + " " + right, TrivialEntryAcceptor<Entry_EX>());
  }
  if (results.size() == 1) return MakeSingleResultIterator(results.front());
  return ForwardIterator<Result>(
      new VectorByValueForwardIteratorRep_<Result, std::vector<Result>>(std::move(results)));
}

// Both searches are needed, since a token alone already changes the text. The answer is cautious:
// "3-year" counts as changed although Apply offers just that text.
bool HyphenRewriter_EX_RewriterRuleSetRep::LeavesUnchanged(const Result& input) const {
  const std::string_view text(input.text);
  return text.find('-') == std::string_view::npos &&
         text.find(kHyphenToken) == std::string_view::npos;
}

RuleSet<Entry_EX>::RuleSetRep_* HyphenRewriter_EX_RewriterRuleSetRep::Clone() {
  return new HyphenRewriter_EX_RewriterRuleSetRep;
}

RuleSet<Entry_EX> MakeHyphenRuleSet() {
  return RuleSet<Entry_EX>(new HyphenRewriter_EX_RewriterRuleSetRep);
}
