// The counted value handle over a shared representation, the common form of the dictionary
// model's handles.
#pragma once

#include <cassert>
#include <type_traits>

#include "core/handles/DESharedRep.h"

// R is the representation class the handle hands out; Counted is the base that carries the use
// count (IncrementUseCount / DecrementUseCount returning the new value) and the virtual
// destructor. The handle stores the Counted pointer, so copying, assigning and destroying a
// handle need only Counted to be complete: code may pass handles over representations that it
// knows only by a forward declaration. Constructing from an R* and GetRep need R complete and
// derived from Counted without virtual inheritance.
//
// There is no empty handle and no move: a moved-from handle would be one. Copies cost one atomic
// increment and may be made and dropped on any thread; one handle object is not itself
// thread-safe.
template <class R, class Counted = DESharedRep>
class SharedRepHandle {
public:
  using RepType = R;

  explicit SharedRepHandle(R* rep) : shared_(rep) {
    static_assert(std::is_base_of_v<Counted, R>, "a representation must derive from its counted base");
    assert(rep != nullptr && "a value handle needs a representation");
    shared_->IncrementUseCount();
  }

  SharedRepHandle(const SharedRepHandle& other) : shared_(other.shared_) {
    shared_->IncrementUseCount();
  }

  // Handles on the same representation leave the count alone, which also covers self-assignment.
  SharedRepHandle& operator=(const SharedRepHandle& other) {
    if (shared_ != other.shared_) {
      Counted* old = shared_;
      other.shared_->IncrementUseCount();
      shared_ = other.shared_;
      Release(old);
    }
    return *this;
  }

// A handle inside a std::optional is destroyed only when the optional holds one, but g++ 12
// cannot always see that when a sanitizer's code sits in between (ThreadSanitizer at -O2) and
// then warns that shared_ may be uninitialized. A handle has no state without a representation,
// so the warning is always false here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
  ~SharedRepHandle() { Release(shared_); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

  // Never null. The handle is a pointer: const applies to the handle, not to the representation.
  R* GetRep() const { return static_cast<R*>(shared_); }

  // The object that holds the count; usable where R is incomplete, e.g. to tell handles apart.
  Counted* GetSharedRep() const { return shared_; }

private:
  static void Release(Counted* rep) {
    if (rep->DecrementUseCount() == 0) delete rep;
  }

  Counted* shared_;
};
