// The iterator that walks a sequence of entry iterators as one: the entries of the first
// non-empty one, then of the next, and so on.
#pragma once

#include <optional>
#include <type_traits>
#include <utility>

#include "core/handles/ForwardIterator.h"
#include "core/handles/IteratorAtEnd.h"
#include "dictionary/composite/CurrentHandOver.h"

// E is the entry handle (Entry_EX). Nothing is merged or removed as a duplicate.
template <class E>
class CompositeIteratorRep : public ForwardIteratorRep_<E> {
 public:
  // Takes ownership of outer, the iterator over the sequence. An outer iterator whose type is
  // known to hand its element over is noted as such here, without a cast at every step.
  template <class Outer>
  explicit CompositeIteratorRep(Outer* outer) : outer_(outer) {
    if constexpr (std::is_base_of_v<CurrentHandOver<ForwardIterator<E>>, Outer>) {
      handOverOf_ = outer_.GetRep();
      handOver_ = outer;
    }
    if (outer_.AtEnd()) return;
    inner_.emplace(OuterCurrent());
    if (inner_->AtEnd()) SkipToNonEmpty();
  }

  // A real copy (of the outer iterator and of the current inner one), so that copying a lookup
  // result and advancing both copies is safe.
  ForwardIteratorRep_<E>* Clone() override { return new CompositeIteratorRep(*this); }

  E Current() override {
    if (!inner_) throw IteratorAtEnd();
    return inner_->Current();
  }

  void Advance() override {
    if (!inner_) return;
    inner_->Advance();
    if (inner_->AtEnd()) SkipToNonEmpty();
  }

  bool Equals(const ForwardIteratorRep_<E>&) override { return false; }

  bool AtEnd() override { return !inner_.has_value(); }

 private:
  CompositeIteratorRep(const CompositeIteratorRep&) = default;

  // The outer iterator's current element. When this holds the outer iterator alone and it can
  // hand its element over, the element is taken rather than copied, so advancing it later needs
  // no clone; the outer iterator is only advanced after that.
  ForwardIterator<E> OuterCurrent() {
    if (outer_.GetUseCount() == 1) {
      if (auto* handOver = HandOver()) return handOver->TakeCurrent();
    }
    return outer_.Current();
  }

  // The outer iterator as one that hands its element over, or null. The answer is kept for the
  // representation it was found for; a copy's outer iterator gets one of its own when advanced.
  CurrentHandOver<ForwardIterator<E>>* HandOver() {
    ForwardIteratorRep_<ForwardIterator<E>>* rep = outer_.GetRep();
    if (rep != handOverOf_) {
      handOverOf_ = rep;
      handOver_ = dynamic_cast<CurrentHandOver<ForwardIterator<E>>*>(rep);
    }
    return handOver_;
  }

  void SkipToNonEmpty() {
    inner_.reset();
    while (!outer_.AtEnd()) {
      outer_.Advance();
      if (outer_.AtEnd()) return;
      ForwardIterator<E> next = OuterCurrent();
      if (!next.AtEnd()) {
        inner_.emplace(std::move(next));
        return;
      }
    }
  }

  ForwardIterator<ForwardIterator<E>> outer_;
  std::optional<ForwardIterator<E>> inner_;
  const ForwardIteratorRep_<ForwardIterator<E>>* handOverOf_ = nullptr;
  CurrentHandOver<ForwardIterator<E>>* handOver_ = nullptr;
};
