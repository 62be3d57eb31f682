// Per sentence, the part-of-speech spans that the part-of-speech marker stage found.
#include "core/pipeline/TokenRecordStore.h"

void TokenRecordStore::Insert(uint32_t key, const std::vector<POSSpanRecord>& value) {
  // Assigning over the old value (not erasing it first) stays correct when value is the very
  // vector stored under key.
  records_.insert_or_assign(key, value);
}

const std::vector<POSSpanRecord>* TokenRecordStore::Find(uint32_t key) const {
  auto found = records_.find(key);
  return found == records_.end() ? nullptr : &found->second;
}

void TokenRecordStore::Clear() { records_.clear(); }
