// The iterator over the members' lookup results of one word: one entry iterator per member, a
// member looked up only when the iteration reaches it.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/model/Entry_EX.h"
#include "core/handles/ForwardIterator.h"
#include "dictionary/composite/CurrentHandOver.h"
#include "core/handles/IteratorAtEnd.h"
#include "core/model/MaybeAnyLongerCallback.h"

// D is the dictionary handle (Dictionary_EX). Members whose result is empty are still yielded;
// the composite's entry iterator skips them. The callback (may be null) is passed to every
// member lookup; the caller keeps it alive.
template <class D>
class CompositeLookupIteratorRep : public ForwardIteratorRep_<ForwardIterator<Entry_EX>>,
                                   public CurrentHandOver<ForwardIterator<Entry_EX>> {
 public:
  CompositeLookupIteratorRep(std::vector<D> members, std::string word,
                             MaybeAnyLongerCallback* callback)
      : ownMembers_(std::move(members)),
        members_(&ownMembers_),
        word_(std::move(word)),
        callback_(callback) {
    LookUpCurrentMember();
  }

  // Over the members of the composite that owner holds: the iterator keeps the composite (and so
  // its members) alive with one count instead of copying every member's handle.
  CompositeLookupIteratorRep(D owner, const std::vector<D>& members, std::string word,
                             MaybeAnyLongerCallback* callback)
      : owner_(std::move(owner)), members_(&members), word_(std::move(word)), callback_(callback) {
    LookUpCurrentMember();
  }

  // As above, with a callback that the iterator and its clones keep alive themselves.
  CompositeLookupIteratorRep(D owner, const std::vector<D>& members, std::string word,
                             MaybeAnyLongerCallback* callback, std::shared_ptr<void> ownCallback)
      : owner_(std::move(owner)),
        members_(&members),
        word_(std::move(word)),
        callback_(callback),
        ownCallback_(std::move(ownCallback)) {
    LookUpCurrentMember();
  }

  // Stands at the same member and shares its result iterator copy-on-write.
  ForwardIteratorRep_<ForwardIterator<Entry_EX>>* Clone() override {
    return new CompositeLookupIteratorRep(*this);
  }

  ForwardIterator<Entry_EX> Current() override {
    if (handedOver_) throw std::logic_error("the member's result was handed over");
    if (!memberResult_) throw IteratorAtEnd();
    return *memberResult_;
  }

  // The member's result iterator itself: the composite entry iterator advances it without a
  // clone, as nobody else holds it.
  ForwardIterator<Entry_EX> TakeCurrent() override {
    ForwardIterator<Entry_EX> result = Current();
    memberResult_.reset();
    handedOver_ = true;
    return result;
  }

  void Advance() override {
    if (position_ < members_->size()) ++position_;
    LookUpCurrentMember();
  }

  bool Equals(const ForwardIteratorRep_<ForwardIterator<Entry_EX>>&) override { return false; }

  bool AtEnd() override { return !memberResult_.has_value() && !handedOver_; }

 private:
  CompositeLookupIteratorRep(const CompositeLookupIteratorRep& other)
      : owner_(other.owner_),
        ownMembers_(other.ownMembers_),
        members_(other.members_ == &other.ownMembers_ ? &ownMembers_ : other.members_),
        position_(other.position_),
        word_(other.word_),
        memberResult_(other.memberResult_),
        handedOver_(other.handedOver_),
        callback_(other.callback_),
        ownCallback_(other.ownCallback_) {}

  void LookUpCurrentMember() {
    memberResult_.reset();
    handedOver_ = false;
    if (position_ < members_->size()) {
      memberResult_.emplace((*members_)[position_].LookupString(word_, callback_));
    }
  }

  std::optional<D> owner_;
  std::vector<D> ownMembers_;
  const std::vector<D>* members_;  // ownMembers_ or the owner's
  std::size_t position_ = 0;
  std::string word_;
  std::optional<ForwardIterator<Entry_EX>> memberResult_;
  bool handedOver_ = false;  // memberResult_ was given away by TakeCurrent
  MaybeAnyLongerCallback* callback_;
  std::shared_ptr<void> ownCallback_;  // what callback_ points at, when the iterator owns it
};
