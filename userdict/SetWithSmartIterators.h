// An ordered set of unique keys whose live iterators survive insertions and erasures: an
// iterator whose key is erased moves on to the following key.
#pragma once

#include <cassert>
#include <cstddef>
#include <iterator>
#include <set>
#include <utility>

// Not thread-safe: every operation on the set and on its iterators (their construction and
// destruction included, which change the list of live iterators) is serialised by the owner.
// Every iterator must be destroyed before its set.
template <class Key, class Pred>
class SetWithSmartIterators {
  using Tree = std::set<Key, Pred>;

public:
  class SmartIterator {
  public:
    SmartIterator(SetWithSmartIterators& set, typename Tree::iterator position)
        : position_(position), set_(&set) {
      Link();
    }
    SmartIterator(const SmartIterator& other)
        : position_(other.position_), set_(other.set_), valid_(other.valid_) {
      Link();
    }
    SmartIterator& operator=(const SmartIterator& other) {
      if (this == &other) return *this;
      if (set_ != other.set_) {
        Unlink();
        set_ = other.set_;
        Link();
      }
      position_ = other.position_;
      valid_ = other.valid_;
      return *this;
    }
    ~SmartIterator() { Unlink(); }

    const Key& operator*() const { return *position_; }
    const Key* operator->() const { return &*position_; }
    SmartIterator& operator++() {
      ++position_;
      return *this;
    }
    // From the end this reaches the last key.
    SmartIterator& operator--() {
      --position_;
      return *this;
    }
    bool AtEnd() const { return position_ == set_->tree_.end(); }
    bool AtBegin() const { return position_ == set_->tree_.begin(); }
    bool operator==(const SmartIterator& other) const {
      return set_ == other.set_ && position_ == other.position_;
    }
    bool operator!=(const SmartIterator& other) const { return !(*this == other); }

    SetWithSmartIterators& Set() const { return *set_; }
    // Cleared by the set's owner when the set goes; nothing here reads it.
    bool Valid() const { return valid_; }
    void Invalidate() { valid_ = false; }

  private:
    friend class SetWithSmartIterators;
    void Link() {
      next_ = set_->live_;
      set_->live_ = this;
    }
    void Unlink() {
      SmartIterator** link = &set_->live_;
      while (*link != nullptr && *link != this) link = &(*link)->next_;
      assert(*link == this && "a live iterator is missing from its set's list");
      if (*link == this) *link = next_;
      next_ = nullptr;
    }

    typename Tree::iterator position_;
    SetWithSmartIterators* set_;
    SmartIterator* next_ = nullptr;
    bool valid_ = true;
  };

  explicit SetWithSmartIterators(Pred pred = Pred()) : tree_(pred) {}
  ~SetWithSmartIterators() { assert(live_ == nullptr && "a live iterator outlives its set"); }
  SetWithSmartIterators(const SetWithSmartIterators&) = delete;
  SetWithSmartIterators& operator=(const SetWithSmartIterators&) = delete;

  // The iterator on the key now in the set, and whether it was added; an equal key already
  // present stays untouched.
  std::pair<SmartIterator, bool> Insert(Key key) {
    auto [position, added] = tree_.insert(std::move(key));
    return {SmartIterator(*this, position), added};
  }

  // Erases the equal key and returns an iterator on the key that followed it; every live iterator
  // on the erased key moves there too. Without an equal key nothing changes and the end comes back.
  SmartIterator Erase(const Key& key) {
    const auto position = tree_.find(key);
    if (position == tree_.end()) return end();
    return EraseAt(position);
  }
  SmartIterator Erase(const SmartIterator& at) {
    if (at.AtEnd()) return end();
    return EraseAt(at.position_);
  }

  SmartIterator Find(const Key& key) { return SmartIterator(*this, tree_.find(key)); }
  SmartIterator LowerBound(const Key& key) { return SmartIterator(*this, tree_.lower_bound(key)); }
  SmartIterator begin() { return SmartIterator(*this, tree_.begin()); }
  SmartIterator end() { return SmartIterator(*this, tree_.end()); }
  std::size_t size() const { return tree_.size(); }

  // Clears the valid byte of every live iterator.
  void InvalidateIterators() {
    for (SmartIterator* it = live_; it != nullptr; it = it->next_) it->Invalidate();
  }
  // For the owner's bookkeeping of keys whose order does not depend on the field it changes.
  Key& MutableKey(const SmartIterator& at) { return const_cast<Key&>(*at.position_); }

private:
  SmartIterator EraseAt(typename Tree::iterator position) {
    const auto successor = std::next(position);
    for (SmartIterator* it = live_; it != nullptr; it = it->next_) {
      if (it->position_ == position) it->position_ = successor;
    }
    tree_.erase(position);
    return SmartIterator(*this, successor);
  }

  Tree tree_;
  SmartIterator* live_ = nullptr;
};
