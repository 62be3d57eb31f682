// Level-0 candidates and single-candidate iterators.
#include "dictionary/rulesets/RuleApplicationResult.h"

#include "core/handles/SingleEltForwardIteratorRep_.h"
#include "dictionary/rulesets/TrivialEntryAcceptor.h"

// Wraps a plain word as the first candidate of a lookup, and a finished candidate as a one-element
// iterator, the type in which a rule set must return even a single result.
RuleApplicationResult<Entry_EX> MakeInitialResult(const std::string& word) {
  return RuleApplicationResult<Entry_EX>(word, TrivialEntryAcceptor<Entry_EX>());
}

ForwardIterator<RuleApplicationResult<Entry_EX>> MakeSingleResultIterator(
    const RuleApplicationResult<Entry_EX>& result) {
  return ForwardIterator<RuleApplicationResult<Entry_EX>>(
      new SingleEltForwardIteratorRep_<RuleApplicationResult<Entry_EX>>(result));
}
