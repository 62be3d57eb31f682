// The last rule set of every rewriting lookup: keeps the text and accepts only entries whose
// headword agrees with it in letter case.
#pragma once

#include <string>

#include "core/model/Entry_EX.h"
#include "dictionary/rulesets/EntryAcceptor.h"
#include "dictionary/rulesets/RuleApplicationResult.h"
#include "dictionary/rulesets/RuleSet.h"

// Stateless; Apply's callback is not used.
class CaseMatchingAcceptor_EX_RewriterRuleSetRep : public RuleSet<Entry_EX>::RuleSetRep_ {
 public:
  // The text unchanged, with a CaseMatchingAcceptor_EXRep holding it.
  ForwardIterator<RuleApplicationResult<Entry_EX>> Apply(
      const RuleApplicationResult<Entry_EX>& input, MaybeAnyLongerCallback* callback) override;
  RuleSet<Entry_EX>::RuleSetRep_* Clone() override;
  bool KeepsNoCallState() const override { return true; }
  bool KeepsText() const override { return true; }
  bool OnlyJudges() const override { return true; }
  // Always: the text with the acceptor Apply would give it.
  bool OffersTextAlone(const RuleApplicationResult<Entry_EX>& input,
                       std::optional<EntryAcceptor<Entry_EX>>& acceptor) const override;
};

RuleSet<Entry_EX> MakeCaseMatchingRuleSet();

// Accepts an entry when its headword has the text's length and every character equals the
// text's or is the small letter of the text's capital (a capital may stand for a small letter,
// never the other way round). Never changes the entry.
class CaseMatchingAcceptor_EXRep : public EntryAcceptor<Entry_EX>::EntryAcceptorRep_ {
 public:
  explicit CaseMatchingAcceptor_EXRep(const char* text);

  bool Accept(Entry_EX& entry, const Dictionary_EX& temporaryDictionary) override;
  EntryAcceptorRep_* Clone() override { return new CaseMatchingAcceptor_EXRep(text_.c_str()); }
  bool KeepsNoCallState() const override { return true; }
  void NotifyAccepted() override {}

 private:
  // At most kTextSize - 1 characters. One is made for every candidate looked up, so it holds
  // only the text's own length.
  std::string text_;
};
