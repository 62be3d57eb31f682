// A back pointer from an entry to the dictionary representation that holds it, which the
// dictionary clears when it dies.
#pragma once

#include <atomic>
#include <memory>

#include "dictionary/model/DictionaryDestroyed.h"

// A dictionary holds counted references to its entries, so an entry cannot hold one back without
// a cycle. Instead the dictionary owns a DictionaryLifeline and gives each entry a
// DictionaryBackPointer from it; when the dictionary dies the lifeline clears the shared cell,
// and an entry that outlived it finds null (or DictionaryDestroyed) instead of a dangling pointer.
template <class D>
class DictionaryBackPointer {
 public:
  // The dictionary, or null once it has been destroyed.
  D* Get() const { return cell_->load(std::memory_order_acquire); }

  // The dictionary; throws DictionaryDestroyed once it has been destroyed.
  D& GetOrThrow() const {
    D* owner = Get();
    if (owner == nullptr) throw DictionaryDestroyed();
    return *owner;
  }

 private:
  template <class>
  friend class DictionaryLifeline;

  explicit DictionaryBackPointer(std::shared_ptr<std::atomic<D*>> cell) : cell_(std::move(cell)) {}

  std::shared_ptr<std::atomic<D*>> cell_;
};

// Owned by the dictionary D. Clear it first thing in the dictionary's destructor, before the
// entries are let go, so that nothing an entry does while it dies reaches a half-destroyed
// dictionary.
template <class D>
class DictionaryLifeline {
 public:
  explicit DictionaryLifeline(D* owner) : cell_(std::make_shared<std::atomic<D*>>(owner)) {}
  ~DictionaryLifeline() { Clear(); }

  DictionaryLifeline(const DictionaryLifeline&) = delete;
  DictionaryLifeline& operator=(const DictionaryLifeline&) = delete;

  DictionaryBackPointer<D> MakeBackPointer() const { return DictionaryBackPointer<D>(cell_); }

  void Clear() { cell_->store(nullptr, std::memory_order_release); }

 private:
  std::shared_ptr<std::atomic<D*>> cell_;
};
