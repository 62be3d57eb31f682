// Forward iterators of the dictionary model: a copy-on-write handle over a polymorphic iterator
// representation supplied by the dictionary implementation.
#pragma once

#include "core/handles/CopyOnWriteHandle.h"
#include "core/handles/ThreadPooledAllocation.h"

// Operations are not const so that a representation may compute its elements lazily. Lookups
// make and drop representations by the dozen, so they come from the thread's pool.
template <class T>
class ForwardIteratorRep_ : public ThreadPooled {
public:
  virtual ~ForwardIteratorRep_() = default;
  // A new representation at the same position over the same elements, owned by the caller.
  virtual ForwardIteratorRep_* Clone() = 0;
  // A copy of the current element; only valid when not at the end.
  virtual T Current() = 0;
  virtual void Advance() = 0;
  virtual bool Equals(const ForwardIteratorRep_& other) = 0;
  virtual bool AtEnd() = 0;
};

// Copies are cheap and share the representation; advancing a shared copy first gives it a
// clone of its own, so it never moves another copy. Elements read out hold their own
// references and outlive the iterator.
template <class T>
class ForwardIterator : public CopyOnWriteHandle<ForwardIteratorRep_<T>> {
public:
  using ValueType = T;
  using Rep = ForwardIteratorRep_<T>;
  using Base = CopyOnWriteHandle<Rep>;
  using typename Base::CloneFunction;

  // Takes ownership of rep; copies are made with CloneRep.
  explicit ForwardIterator(Rep* rep) : Base(&CloneRep, rep) {}
  ForwardIterator(CloneFunction clone, Rep* rep) : Base(clone, rep) {}

  static Rep* CloneRep(Rep* rep) { return rep->Clone(); }

  T Current() const { return this->GetRep()->Current(); }
  bool AtEnd() const { return this->GetRep()->AtEnd(); }

  void Advance() {
    this->MakeUnique();
    this->GetRep()->Advance();
  }

  bool operator==(const ForwardIterator& other) const {
    return this->GetRep()->Equals(*other.GetRep());
  }
};
