// A counted value handle that also names one record inside its representation by an index.
#pragma once

#include <cstdint>

#include "core/handles/SharedRepHandle.h"

// The index is opaque here: only the representation that made the handle interprets it. The
// handle keeps the whole representation alive, not the record the index names.
template <class R, class Counted = DESharedRep>
class IndexedRepHandle : public SharedRepHandle<R, Counted> {
public:
  using Base = SharedRepHandle<R, Counted>;

  IndexedRepHandle(R* rep, uint32_t index) : Base(rep), index_(index) {}

  // Takes the holder by value: the handle adds its own reference and the argument's goes when
  // the argument dies, so wrapping a temporary leaves the count one above where it was before
  // the temporary.
  IndexedRepHandle(Base holder, uint32_t index) : Base(holder), index_(index) {}

  IndexedRepHandle(const IndexedRepHandle&) = default;

  // The index is copied in every case, also when both handles share the representation.
  IndexedRepHandle& operator=(const IndexedRepHandle& other) {
    Base::operator=(other);
    index_ = other.index_;
    return *this;
  }

  uint32_t GetIndex() const { return index_; }

private:
  uint32_t index_;
};
