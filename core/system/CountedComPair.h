// A copy-on-write counted handle over a small record that holds two COM references, shared by a
// job and the objects it hands out (a lookup and its result entries, say).
#pragma once

#include <atomic>
#include <cassert>
#include <cstdint>
#include <memory>
#include <utility>

// Record is a plain record with two interface pointers, first and second, each null or holding
// one reference that the record owns. The last handle of a group releases second, then first,
// then frees the record. Copies may live on different threads: the use count is atomic. A handle
// that changes its record calls MakeUnique first.
template <class Record>
class CountedComPair {
public:
  // Returns a new record equal to the given one, with references of its own.
  using CloneFunction = Record* (*)(const Record&);

  // Takes ownership of record (also when allocating the count fails).
  CountedComPair(Record* record, CloneFunction clone) : record_(record), clone_(clone) {
    assert(record != nullptr && clone != nullptr && "a counted pair needs a record");
    std::unique_ptr<Record, Deleter> guard(record);
    count_ = new std::atomic<int32_t>(1);
    guard.release();
  }

  CountedComPair(const CountedComPair& other)
      : record_(other.record_), count_(other.count_), clone_(other.clone_) {
    count_->fetch_add(1);
  }

  CountedComPair& operator=(const CountedComPair& other) {
    if (record_ != other.record_) {
      other.count_->fetch_add(1);
      Drop();
      record_ = other.record_;
      count_ = other.count_;
      clone_ = other.clone_;
    }
    return *this;
  }

  ~CountedComPair() { Drop(); }

  // Gives this handle a record of its own when others share it.
  void MakeUnique() {
    if (count_->load() == 1) return;
    std::unique_ptr<Record, Deleter> clone(clone_(*record_));
    auto* fresh = new std::atomic<int32_t>(1);
    Drop();
    record_ = clone.release();
    count_ = fresh;
  }

  Record* Get() const { return record_; }
  Record* operator->() const { return record_; }
  int32_t UseCount() const { return count_->load(); }

private:
  struct Deleter {
    void operator()(Record* record) const {
      if (record->second != nullptr) record->second->Release();
      if (record->first != nullptr) record->first->Release();
      delete record;
    }
  };

  void Drop() {
    if (count_->fetch_sub(1) == 1) {
      Deleter()(record_);
      delete count_;
    }
  }

  Record* record_;
  std::atomic<int32_t>* count_ = nullptr;
  CloneFunction clone_;
};
