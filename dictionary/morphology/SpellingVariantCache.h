// The cache of spelling-variant analyses: most words have no variant, and this spares analysing
// them again.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/CriticalSection.h"

// Direct-mapped: a word takes the bucket of its byte sum modulo 101, evicting the word that was
// there. A bucket keeps a word of at most 24 characters with no variant (count 0) or with its one
// variant of at most 24 characters (count 1). Each thread has a cache of its own: one shared by
// every thread had every rewriting lookup of every word wait for its lock, which kept lookups on
// eight threads to the speed of about two. The answers are those of the analysis either way.
// The lock guards the buckets against a caller that hands a cache to another thread.
class SpellingVariantCache {
 public:
  static constexpr std::size_t kBucketCount = 101;
  static constexpr std::size_t kMaxWordLength = 24;

  struct Bucket {
    char key[28] = {};  // "" marks a free bucket
    uint32_t count = 0;
    char variant[25] = {};
  };

  // Owns one entry of the cache's lock from the call that made it until it is destroyed.
  class Holder {
   public:
    Holder(Bucket* bucket, platform::CriticalSection& lock) : bucket_(bucket), lock_(lock) {}
    ~Holder() { lock_.Leave(); }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;

    // Null when no bucket holds the word (Find) or the word is too long to keep.
    Bucket* GetBucket() const { return bucket_; }

   private:
    Bucket* bucket_;
    platform::CriticalSection& lock_;
  };

  // The calling thread's cache, made on its first use.
  static SpellingVariantCache& Instance();

  // Both enter the lock and return a holder that owns it.
  // The bucket that holds exactly this word, or none.
  Holder Find(std::string_view word);
  // The word's bucket, now holding the word with no variant; none for a word of more than 24
  // characters.
  Holder Insert(std::string_view word);

 private:
  SpellingVariantCache() = default;

  // Null for a word longer than kMaxWordLength.
  Bucket* BucketOf(std::string_view word);

  Bucket buckets_[kBucketCount];
  platform::CriticalSection lock_;
};
