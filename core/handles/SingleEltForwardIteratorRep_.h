// The iterator representation over exactly one element held by value.
#pragma once

#include <utility>

#include "core/handles/ForwardIterator.h"

template <class T>
class SingleEltForwardIteratorRep_ : public ForwardIteratorRep_<T> {
public:
  explicit SingleEltForwardIteratorRep_(T element) : element_(std::move(element)) {}

  ForwardIteratorRep_<T>* Clone() override { return new SingleEltForwardIteratorRep_(*this); }
  T Current() override { return element_; }
  void Advance() override { done_ = true; }
  // Only the done flags are compared, never the elements.
  bool Equals(const ForwardIteratorRep_<T>& other) override {
    auto* same = dynamic_cast<const SingleEltForwardIteratorRep_*>(&other);
    return same != nullptr && same->done_ == done_;
  }
  bool AtEnd() override { return done_; }

private:
  SingleEltForwardIteratorRep_(const SingleEltForwardIteratorRep_&) = default;

  T element_;
  bool done_ = false;
};
