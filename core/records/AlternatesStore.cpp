// The alternate-translation records of a chain's sentences, kept per sentence.
#include "core/records/AlternatesStore.h"

#include <utility>

void AlternatesStore::Add(uint32_t key, std::vector<AlternateRecord> records) {
  records_.insert_or_assign(key, std::move(records));
}

bool AlternatesStore::Lookup(uint32_t key, std::vector<AlternateRecord>& out) const {
  auto found = records_.find(key);
  if (found == records_.end()) return false;
  out = found->second;
  return true;
}
