// Bidirectional iterators over a dictionary's entries: the copy-on-write handle of the forward
// iterators over a representation that can also step back.
#pragma once

#include "core/handles/CopyOnWriteHandle.h"

template <class T>
class BidirectionalIteratorRep_ {
public:
  virtual ~BidirectionalIteratorRep_() = default;
  virtual BidirectionalIteratorRep_* Clone() = 0;
  // A copy of the current element; only valid when not at the end.
  virtual T Current() = 0;
  virtual void Advance() = 0;
  virtual void Retreat() = 0;
  virtual bool Equals(const BidirectionalIteratorRep_& other) = 0;
  virtual bool AtBegin() = 0;
  virtual bool AtEnd() = 0;
};

template <class T>
class BidirectionalIterator : public CopyOnWriteHandle<BidirectionalIteratorRep_<T>> {
public:
  using ValueType = T;
  using Rep = BidirectionalIteratorRep_<T>;
  using Base = CopyOnWriteHandle<Rep>;
  using typename Base::CloneFunction;

  // Takes ownership of rep; copies are made with CloneRep.
  explicit BidirectionalIterator(Rep* rep) : Base(&CloneRep, rep) {}
  BidirectionalIterator(CloneFunction clone, Rep* rep) : Base(clone, rep) {}

  static Rep* CloneRep(Rep* rep) { return rep->Clone(); }

  T Current() const { return this->GetRep()->Current(); }
  bool AtBegin() const { return this->GetRep()->AtBegin(); }
  bool AtEnd() const { return this->GetRep()->AtEnd(); }

  void Advance() {
    this->MakeUnique();
    this->GetRep()->Advance();
  }

  void Retreat() {
    this->MakeUnique();
    this->GetRep()->Retreat();
  }

  bool operator==(const BidirectionalIterator& other) const {
    return this->GetRep()->Equals(*other.GetRep());
  }
};
