// The case-matching rule set and its acceptor.
#include "dictionary/rulesets/CaseMatchingAcceptor_EX_RewriterRuleSetRep.h"

#include <cstring>

#include "core/text/CaseFolding.h"
#include "dictionary/model/EntryRep_EX.h"

// Passes a text through unchanged and ties it to an acceptor that compares letter case with the
// headword found. Apply wraps the pair in an iterator of one element, while OffersTextAlone hands
// over the same kind of acceptor without one. The acceptor keeps its own copy of the text, so it
// does not depend on the input staying alive.
ForwardIterator<RuleApplicationResult<Entry_EX>> CaseMatchingAcceptor_EX_RewriterRuleSetRep::Apply(
    const RuleApplicationResult<Entry_EX>& input, MaybeAnyLongerCallback*) {
  return MakeSingleResultIterator(RuleApplicationResult<Entry_EX>(
      input.text, EntryAcceptor<Entry_EX>(new CaseMatchingAcceptor_EXRep(input.text))));
}

bool CaseMatchingAcceptor_EX_RewriterRuleSetRep::OffersTextAlone(
    const RuleApplicationResult<Entry_EX>& input,
    std::optional<EntryAcceptor<Entry_EX>>& acceptor) const {
  acceptor.emplace(new CaseMatchingAcceptor_EXRep(input.text));
  return true;
}

RuleSet<Entry_EX>::RuleSetRep_* CaseMatchingAcceptor_EX_RewriterRuleSetRep::Clone() {
  return new CaseMatchingAcceptor_EX_RewriterRuleSetRep;
}

RuleSet<Entry_EX> MakeCaseMatchingRuleSet() {
  return RuleSet<Entry_EX>(new CaseMatchingAcceptor_EX_RewriterRuleSetRep);
}

// The search for the terminator is bounded: without one among the first kTextSize - 1 characters,
// the text is cut to that length.
CaseMatchingAcceptor_EXRep::CaseMatchingAcceptor_EXRep(const char* text) {
  constexpr std::size_t kLongest = RuleApplicationResult<Entry_EX>::kTextSize - 1;
  const void* end = std::memchr(text, '\0', kLongest);
  const std::size_t length = end == nullptr
                                 ? kLongest
                                 : static_cast<std::size_t>(static_cast<const char*>(end) - text);
  text_.assign(text, length);
}

// The text "Bank" accepts the headword "bank", but "bank" refuses "Bank". The headword is compared
// in place when the representation can give a pointer to it; on null the string form is used.
bool CaseMatchingAcceptor_EXRep::Accept(Entry_EX& entry, const Dictionary_EX&) {
  // The text takes the one-way side: its capitals may stand for the headword's small letters.
  if (const char* headword = entry.GetRep()->GetHeadword()) {
    return CaseCompatible(text_.c_str(), headword);
  }
  return CaseCompatibleString(text_.c_str(), entry.GetHeadword());
}
