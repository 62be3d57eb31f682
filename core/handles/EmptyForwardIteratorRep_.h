// The iterator representation with no element, what a lookup that finds nothing returns.
#pragma once

#include "core/handles/ForwardIterator.h"
#include "core/handles/IteratorAtEnd.h"

template <class T>
class EmptyForwardIteratorRep_ : public ForwardIteratorRep_<T> {
public:
  ForwardIteratorRep_<T>* Clone() override { return new EmptyForwardIteratorRep_; }
  T Current() override { throw IteratorAtEnd(); }
  void Advance() override {}
  // Every empty iterator equals every other one.
  bool Equals(const ForwardIteratorRep_<T>& other) override {
    return dynamic_cast<const EmptyForwardIteratorRep_*>(&other) != nullptr;
  }
  bool AtEnd() override { return true; }
};
