// Per sentence, the part-of-speech spans that the part-of-speech marker stage found.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "core/pipeline/TokenId.h"

// One marked span: the mask of its marker kind and the word tokens inside it.
struct POSSpanRecord {
  uint16_t posMask = 0;
  std::vector<TokenId> tokens;
};

// Keyed by the serial of each sentence's end-of-sentence token. Used by its chain's own thread
// only, so it has no lock.
class TokenRecordStore {
public:
  TokenRecordStore() = default;

  // Replaces whatever the key held with a copy of value.
  void Insert(uint32_t key, const std::vector<POSSpanRecord>& value);

  // The spans stored under key, or null; valid until the next Insert or Clear.
  const std::vector<POSSpanRecord>* Find(uint32_t key) const;

  void Clear();

private:
  std::map<uint32_t, std::vector<POSSpanRecord>> records_;
};
