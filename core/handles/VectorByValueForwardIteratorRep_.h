// The iterator representation over a private copy of a list of elements.
#pragma once

#include <cstddef>
#include <iterator>
#include <utility>

#include "core/handles/ForwardIterator.h"
#include "core/handles/IteratorAtEnd.h"

// Every representation owns its own copy of the elements, so the elements stay valid whatever
// happens to the list it was made from.
template <class T, class Container>
class VectorByValueForwardIteratorRep_ : public ForwardIteratorRep_<T> {
public:
  explicit VectorByValueForwardIteratorRep_(const Container& items)
      : items_(items), position_(items_.begin()) {}
  // Takes the elements over instead of copying them.
  explicit VectorByValueForwardIteratorRep_(Container&& items)
      : items_(std::move(items)), position_(items_.begin()) {}

  VectorByValueForwardIteratorRep_(const VectorByValueForwardIteratorRep_&) = delete;
  VectorByValueForwardIteratorRep_& operator=(const VectorByValueForwardIteratorRep_&) = delete;

  // The clone stands at the same index of its own copy.
  ForwardIteratorRep_<T>* Clone() override {
    auto* clone = new VectorByValueForwardIteratorRep_(items_);
    std::advance(clone->position_, std::distance(items_.begin(), position_));
    return clone;
  }

  T Current() override {
    if (position_ == items_.end()) throw IteratorAtEnd();
    return *position_;
  }

  void Advance() override {
    if (position_ != items_.end()) ++position_;
  }

  // Equal positions would have to be the same node of the same list, and no two
  // representations share a list: only the representation itself is equal to it.
  bool Equals(const ForwardIteratorRep_<T>& other) override { return &other == this; }

  bool AtEnd() override { return position_ == items_.end(); }

private:
  Container items_;
  typename Container::iterator position_;
};
