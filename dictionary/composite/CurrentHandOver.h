// An iterator that can give its current element away instead of a copy, for a caller that owns
// the iterator alone and will only advance it afterwards.
#pragma once

// Elements that are copy-on-write handles (iterators of iterators) are then held once, so the
// caller can advance the element without making a clone of it.
template <class T>
class CurrentHandOver {
 public:
  // The current element; until the iterator is advanced, it has no current element to read
  // (Current throws std::logic_error) but is not at its end.
  virtual T TakeCurrent() = 0;

 protected:
  ~CurrentHandOver() = default;
};
