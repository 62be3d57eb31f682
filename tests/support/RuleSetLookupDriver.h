// A small stand-in for the rewriting lookup, for tests of rule sets and acceptors: it runs a word
// through a list of rule sets and collects the accepted entries, keeping the rule-set contract
// that the rewriting dictionary keeps. Only tests use it (tests/dictionary).
//
// The contract it follows:
//  - level 0 is the word with a trivial acceptor; level k+1 holds what rule set k makes of the
//    current candidate of level k; candidates are explored depth first, and every candidate of
//    the last level is looked up in the wrapped dictionary;
//  - for each entry found, the acceptors of the current candidate of every level are asked, the
//    deepest first; the first refusal drops the entry; when all accept, NotifyAccepted is called
//    on every level's acceptor in the same order and the entry (as the acceptors left it) is
//    delivered;
//  - acceptors are called through a copy of the level's current candidate, so on a short-lived
//    clone; each lookup copies the rule-set handles, so its first Apply of a level clones the
//    prototype and later Applies of that level reuse the clone;
//  - a level is advanced only after the levels below it are exhausted; Equals is never called.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "core/model/Dictionary_EX.h"
#include "core/model/Entry_EX.h"
#include "core/handles/ForwardIterator.h"
#include "core/model/MaybeAnyLongerCallback.h"
#include "dictionary/model/DictionaryRep_.h"
#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"
#include "dictionary/rulesets/RuleApplicationResult.h"
#include "dictionary/rulesets/RuleSet.h"

class RuleSetLookupDriver {
 public:
  // The temporary dictionary, where acceptors put rebuilt entries, lives as long as the driver
  // and gets the wrapped dictionary's number, as a rewriting dictionary's does.
  RuleSetLookupDriver(Dictionary_EX wrapped, std::vector<RuleSet<Entry_EX>> ruleSets)
      : wrapped_(wrapped), temporary_(MakeTemporaryDictionary()), ruleSets_(std::move(ruleSets)) {
    temporary_.GetRep()->SetDictionaryNumber(wrapped_.GetRep()->GetDictionaryNumber());
  }

  // Every accepted entry, in delivery order.
  std::vector<Entry_EX> Lookup(const std::string& word,
                               MaybeAnyLongerCallback* callback = nullptr) {
    lookedUp_.clear();
    accepted_.clear();
    callback_ = callback;
    lookupRuleSets_ = ruleSets_;  // copies of the prototypes' handles, as each lookup makes
    levels_.clear();
    levels_.push_back(MakeSingleResultIterator(MakeInitialResult(word)));
    Explore();
    levels_.clear();
    return accepted_;
  }

  // The texts looked up in the wrapped dictionary by the last Lookup, in order.
  const std::vector<std::string>& LookedUp() const { return lookedUp_; }

  const Dictionary_EX& Temporary() const { return temporary_; }

 private:
  void Explore() {
    const std::size_t depth = levels_.size() - 1;
    for (; !levels_.back().AtEnd(); levels_.back().Advance()) {
      const RuleApplicationResult<Entry_EX> candidate = levels_.back().Current();
      if (depth == lookupRuleSets_.size()) {
        LookUp(candidate.text);
      } else {
        levels_.push_back(lookupRuleSets_[depth].Apply(candidate, callback_));
        Explore();
        levels_.pop_back();
      }
    }
  }

  void LookUp(const char* text) {
    lookedUp_.emplace_back(text);
    for (ForwardIterator<Entry_EX> found = wrapped_.Lookup(text, callback_); !found.AtEnd();
         found.Advance()) {
      Entry_EX entry = found.Current();
      bool accepted = true;
      for (std::size_t level = levels_.size(); accepted && level-- > 0;) {
        accepted = levels_[level].Current().acceptor.Accept(entry, temporary_);
      }
      if (!accepted) continue;
      for (std::size_t level = levels_.size(); level-- > 0;) {
        levels_[level].Current().acceptor.NotifyAccepted();
      }
      accepted_.push_back(entry);
    }
  }

  Dictionary_EX wrapped_;
  Dictionary_EX temporary_;
  std::vector<RuleSet<Entry_EX>> ruleSets_;
  std::vector<RuleSet<Entry_EX>> lookupRuleSets_;
  std::vector<ForwardIterator<RuleApplicationResult<Entry_EX>>> levels_;
  MaybeAnyLongerCallback* callback_ = nullptr;
  std::vector<std::string> lookedUp_;
  std::vector<Entry_EX> accepted_;
};
