// The copy-on-write handle that iterators, rule sets and entry acceptors share: copies share one
// representation until one of them must have it alone.
#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <new>

#include "core/handles/ThreadPooledAllocation.h"

// Holds the representation, a separately allocated use count (from the thread's pool) shared by
// every handle of the group, and the function that copies the representation when a handle must become unique. The
// count is a plain integer: a handle and all its copies belong to one thread.
template <class Rep>
class CopyOnWriteHandle {
public:
  // Returns a new representation equal to the given one, owned by the caller.
  using CloneFunction = Rep* (*)(Rep*);

  // Takes ownership of rep (also when allocating the count fails).
  CopyOnWriteHandle(CloneFunction clone, Rep* rep) : rep_(rep), clone_(clone) {
    assert(rep != nullptr && clone != nullptr && "a copy-on-write handle needs a representation");
    std::unique_ptr<Rep> guard(rep);
    count_ = NewCount();
    guard.release();
  }

  CopyOnWriteHandle(const CopyOnWriteHandle& other)
      : rep_(other.rep_), count_(other.count_), clone_(other.clone_) {
    ++*count_;
  }

  CopyOnWriteHandle& operator=(const CopyOnWriteHandle& other) {
    if (rep_ != other.rep_) {
      ++*other.count_;
      DropShare();
      rep_ = other.rep_;
      count_ = other.count_;
      clone_ = other.clone_;
    }
    return *this;
  }

  ~CopyOnWriteHandle() { DropShare(); }

  // Points the handle at rep (taking ownership) with a count of its own. Resetting to the
  // representation already held changes nothing; the other handles of the old group keep theirs.
  void Reset(Rep* rep) {
    if (rep == rep_) return;
    assert(rep != nullptr && "a copy-on-write handle needs a representation");
    Adopt(rep);
  }

  // Gives this handle a representation of its own before it changes it. The shared test is
  // inline because it is almost always false.
  void MakeUnique() {
    if (*count_ != 1) MakeUniqueSlow();
  }

  Rep* GetRep() const { return rep_; }

  // How many handles share the representation.
  uint32_t GetUseCount() const { return *count_; }

private:
  void MakeUniqueSlow() { Adopt(clone_(rep_)); }

  // Drops the share of the old representation and holds rep with a count of 1, reusing the
  // count word when this handle was the old representation's last holder.
  void Adopt(Rep* rep) {
    std::unique_ptr<Rep> guard(rep);
    if (*count_ == 1) {
      delete rep_;
    } else {
      uint32_t* fresh = NewCount();
      --*count_;
      count_ = fresh;
    }
    rep_ = guard.release();
  }

  void DropShare() {
    if (--*count_ == 0) {
      pooled::Release(count_, sizeof(uint32_t));
      delete rep_;
    }
  }

  // A count of 1 from the thread's pool: every handle group needs one.
  static uint32_t* NewCount() { return new (pooled::Allocate(sizeof(uint32_t))) uint32_t(1); }

  Rep* rep_;
  uint32_t* count_;
  CloneFunction clone_;
};
