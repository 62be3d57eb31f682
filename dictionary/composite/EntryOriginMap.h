// Where each entry rebuilt by a rewriting lookup came from: the wrapped dictionary's entry that
// the lookup found before the acceptors replaced it.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/handles/DESharedRep.h"
#include "core/model/Entry_EX.h"

// Two keys are the same key when entry Equals says so (the same record of the same dictionary).
// Lookups of one record hand out distinct representation objects, so the map cannot order keys
// by representation address; it orders them by what every equal pair shares, the dictionary and
// the headword, and tells the few entries of one headword apart with Equals.
//
// Keys and values hold their entries; the dictionaries of the keys must outlive the map (a
// rewriting dictionary's map only ever holds entries of its own two dictionaries).
class EntryOriginMap {
 public:
  // Records origin for rebuilt, unless an equal key is already there: the first value recorded
  // for a key stays.
  void Insert(const Entry_EX& rebuilt, const Entry_EX& origin);

  // The value recorded for an entry equal to entry, or nothing. An entry whose dictionary is gone
  // was never recorded.
  std::optional<Entry_EX> Find(const Entry_EX& entry) const;

  std::size_t Size() const { return size_; }

 private:
  struct Key {
    const DESharedRep* dictionary;
    std::string headword;
    bool operator<(const Key& other) const {
      if (dictionary != other.dictionary) return std::less<>()(dictionary, other.dictionary);
      return headword < other.headword;
    }
  };

  static std::optional<Key> KeyOf(const Entry_EX& entry);

  std::map<Key, std::vector<std::pair<Entry_EX, Entry_EX>>> buckets_;
  std::size_t size_ = 0;
};
