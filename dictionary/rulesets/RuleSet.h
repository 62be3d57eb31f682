// The morphology rule set of a rewriting lookup: turns one candidate spelling into the candidates
// that later rule sets and finally the wrapped dictionary see.
#pragma once

#include <cstdint>
#include <optional>

#include "core/handles/CopyOnWriteHandle.h"
#include "core/handles/ForwardIterator.h"
#include "core/model/MaybeAnyLongerCallback.h"
#include "dictionary/rulesets/RuleApplicationResult.h"

// A copy-on-write handle like the acceptor's. The rule sets a rewriting dictionary stores are
// prototypes: each lookup copies the handles, and the first Apply of a copy clones the
// representation, so fields can carry state within one lookup but never from one to the next.
// A representation that keeps no state in its fields says so and is called without a clone.
template <class E>
class RuleSet {
 public:
  class RuleSetRep_ {
   public:
    virtual ~RuleSetRep_() = default;
    // The candidates derived from input, each with its own acceptor, in the order the lookup is
    // to try them; an empty iterator ends the branch. callback (may be null) is the lookup's
    // own, told when a longer headword beginning with the text may exist.
    virtual ForwardIterator<RuleApplicationResult<E>> Apply(const RuleApplicationResult<E>& input,
                                                            MaybeAnyLongerCallback* callback) = 0;
    // A new copy, owned by the caller.
    virtual RuleSetRep_* Clone() = 0;
    // True for a rule set whose Apply never changes its own fields: calling the shared
    // representation then gives what calling a fresh clone would, without making one.
    virtual bool KeepsNoCallState() const { return false; }
    // True when Apply would yield exactly one candidate, the input's text unchanged, with an
    // acceptor that accepts every entry as it is and does nothing when told, and would not call
    // the callback: the lookup then carries the candidate on to the next rule set without a
    // level of its own. Asked only of a rule set that keeps no call state.
    virtual bool LeavesUnchanged(const RuleApplicationResult<E>& /*input*/) const { return false; }
    // True when Apply would yield exactly one candidate, the input's text unchanged, and would
    // not call the callback; acceptor then holds that candidate's acceptor, or is left empty
    // when LeavesUnchanged (the acceptor would accept every entry as it is). The lookup carries
    // such a candidate on without a level of its own. Asked only of a rule set that keeps no
    // call state.
    virtual bool OffersTextAlone(const RuleApplicationResult<E>& input,
                                 std::optional<EntryAcceptor<E>>& acceptor) const {
      acceptor.reset();
      return LeavesUnchanged(input);
    }
    // True for a rule set whose OffersTextAlone is true for every input.
    virtual bool KeepsText() const { return false; }
    // True when the acceptors of its candidates only judge: they never change the entry they
    // are asked about nor anything else, and do nothing when told of an acceptance.
    virtual bool OnlyJudges() const { return false; }
  };

  // Takes ownership of rep.
  explicit RuleSet(RuleSetRep_* rep) : handle_(&CloneRep, rep) {}

  ForwardIterator<RuleApplicationResult<E>> Apply(const RuleApplicationResult<E>& input,
                                                  MaybeAnyLongerCallback* callback) {
    if (!handle_.GetRep()->KeepsNoCallState()) handle_.MakeUnique();
    return handle_.GetRep()->Apply(input, callback);
  }

  RuleSetRep_* GetRep() const { return handle_.GetRep(); }
  uint32_t GetUseCount() const { return handle_.GetUseCount(); }

 private:
  static RuleSetRep_* CloneRep(RuleSetRep_* rep) { return rep->Clone(); }

  CopyOnWriteHandle<RuleSetRep_> handle_;
};
