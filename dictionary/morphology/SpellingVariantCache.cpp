// The spelling-variant cache.
#include "dictionary/morphology/SpellingVariantCache.h"

#include <cstring>

// A word's byte sum picks one bucket of the calling thread's cache; Find checks the key stored
// there, while Insert overwrites it. Both return a Holder that keeps the lock entered until it is
// destroyed.
SpellingVariantCache& SpellingVariantCache::Instance() {
  thread_local SpellingVariantCache cache;
  return cache;
}

SpellingVariantCache::Bucket* SpellingVariantCache::BucketOf(std::string_view word) {
  if (word.size() > kMaxWordLength) return nullptr;
  uint32_t sum = 0;
  // Letter order does not count: "ab" and "ba" both sum to 195 and share bucket 94.
  for (char c : word) sum += static_cast<unsigned char>(c);
  return &buckets_[sum % kBucketCount];
}

SpellingVariantCache::Holder SpellingVariantCache::Find(std::string_view word) {
  lock_.Enter();
  Bucket* bucket = BucketOf(word);
  // An empty word never matches: "" is the mark of a free bucket.
  if (bucket != nullptr && (word.empty() || std::string_view(bucket->key) != word)) {
    bucket = nullptr;
  }
  return Holder(bucket, lock_);
}

SpellingVariantCache::Holder SpellingVariantCache::Insert(std::string_view word) {
  lock_.Enter();
  Bucket* bucket = BucketOf(word);
  if (bucket != nullptr) {
    std::memcpy(bucket->key, word.data(), word.size());
    bucket->key[word.size()] = '\0';
    // Count 0 already reads as "no variant", so the caller must correct the bucket if the analysis
    // ends otherwise.
    bucket->count = 0;
    bucket->variant[0] = '\0';
  }
  return Holder(bucket, lock_);
}
