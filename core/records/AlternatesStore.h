// The alternate-translation records of a chain's sentences, kept per sentence.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "core/records/AlternateRecord.h"

// The key is the serial number of the token that ends the sentence. One store belongs to each
// translator chain and is used on the thread that runs the chain, so it has no lock.
class AlternatesStore {
 public:
  // Stores records under key; whatever the key held before is dropped. A caller done with its
  // list moves it in: a copy costs two allocations a record.
  void Add(uint32_t key, std::vector<AlternateRecord> records);

  // Replaces out with a copy of what key holds and answers true; false, with out untouched,
  // when the key holds nothing. The entry stays in the store.
  bool Lookup(uint32_t key, std::vector<AlternateRecord>& out) const;

 private:
  std::map<uint32_t, std::vector<AlternateRecord>> records_;
};

inline std::size_t AlternatesCount(const std::vector<AlternateRecord>& records) {
  return records.size();
}
