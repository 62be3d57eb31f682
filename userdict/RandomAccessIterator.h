// Random-access iterators: the copy-on-write iterator handle over a representation that can also
// step back, count its elements and move to a position.
#pragma once

#include <cstdint>

#include "core/handles/CopyOnWriteHandle.h"

template <class T>
class RandomAccessIteratorRep_ {
public:
  virtual ~RandomAccessIteratorRep_() = default;
  virtual RandomAccessIteratorRep_* Clone() = 0;
  // A copy of the current element; only valid when not at the end.
  virtual T Current() = 0;
  virtual void Advance() = 0;
  // From the end this reaches the last element.
  virtual void Retreat() = 0;
  virtual bool Equals(const RandomAccessIteratorRep_& other) = 0;
  virtual bool AtBegin() = 0;
  virtual bool AtEnd() = 0;
  // The n-th element from the first, or the end when there are fewer.
  virtual void SetPosition(uint32_t n) = 0;
  virtual uint32_t Count() = 0;
  // Steps from the first element to this one.
  virtual uint32_t Position() = 0;
};

template <class T>
class RandomAccessIterator : public CopyOnWriteHandle<RandomAccessIteratorRep_<T>> {
public:
  using ValueType = T;
  using Rep = RandomAccessIteratorRep_<T>;
  using Base = CopyOnWriteHandle<Rep>;

  // Takes ownership of rep.
  explicit RandomAccessIterator(Rep* rep) : Base(&CloneRep, rep) {}
  static Rep* CloneRep(Rep* rep) { return rep->Clone(); }

  T Current() const { return this->GetRep()->Current(); }
  bool AtBegin() const { return this->GetRep()->AtBegin(); }
  bool AtEnd() const { return this->GetRep()->AtEnd(); }
  uint32_t Count() const { return this->GetRep()->Count(); }
  uint32_t Position() const { return this->GetRep()->Position(); }

  void Advance() {
    this->MakeUnique();
    this->GetRep()->Advance();
  }
  void Retreat() {
    this->MakeUnique();
    this->GetRep()->Retreat();
  }
  void SetPosition(uint32_t n) {
    this->MakeUnique();
    this->GetRep()->SetPosition(n);
  }

  bool operator==(const RandomAccessIterator& other) const {
    return this->GetRep()->Equals(*other.GetRep());
  }
};
