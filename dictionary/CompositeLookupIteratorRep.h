// The iterator over the members' lookup results of one word: one entry iterator per member, a
// member looked up only when the iteration reaches it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Entry_EX.h"
#include "core/ForwardIterator.h"
#include "core/IteratorAtEnd.h"
#include "core/MaybeAnyLongerCallback.h"

// D is the dictionary handle (Dictionary_EX). Members whose result is empty are still yielded;
// the composite's entry iterator skips them. The callback (may be null) is passed to every
// member lookup; the caller keeps it alive.
template <class D>
class CompositeLookupIteratorRep : public ForwardIteratorRep_<ForwardIterator<Entry_EX>> {
 public:
  CompositeLookupIteratorRep(std::vector<D> members, std::string word,
                             MaybeAnyLongerCallback* callback)
      : members_(std::move(members)), word_(std::move(word)), callback_(callback) {
    LookUpCurrentMember();
  }

  // Stands at the same member and shares its result iterator copy-on-write.
  ForwardIteratorRep_<ForwardIterator<Entry_EX>>* Clone() override {
    return new CompositeLookupIteratorRep(*this);
  }

  ForwardIterator<Entry_EX> Current() override {
    if (!memberResult_) throw IteratorAtEnd();
    return *memberResult_;
  }

  void Advance() override {
    if (position_ < members_.size()) ++position_;
    LookUpCurrentMember();
  }

  bool Equals(const ForwardIteratorRep_<ForwardIterator<Entry_EX>>&) override { return false; }

  bool AtEnd() override { return !memberResult_.has_value(); }

 private:
  CompositeLookupIteratorRep(const CompositeLookupIteratorRep&) = default;

  void LookUpCurrentMember() {
    memberResult_.reset();
    if (position_ < members_.size()) {
      memberResult_.emplace(members_[position_].LookupString(word_, callback_));
    }
  }

  std::vector<D> members_;
  std::size_t position_ = 0;
  std::string word_;
  std::optional<ForwardIterator<Entry_EX>> memberResult_;
  MaybeAnyLongerCallback* callback_;
};
