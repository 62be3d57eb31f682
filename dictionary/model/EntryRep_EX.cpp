// The abstract English-Spanish entry representation: its out-of-line anchor and defaults.
#include "dictionary/model/EntryRep_EX.h"

EntryRep_EX::~EntryRep_EX() = default;

std::string EntryRep_EX::GetBaseTranslation(uint32_t p) {
  const std::vector<uint32_t> keys = GetTranslationInflectionKeys(p);
  uint32_t key = 0;
  if (!keys.empty()) {
    bool hasBaseKey = false;
    for (const uint32_t k : keys) hasBaseKey = hasBaseKey || (k & 3u) == 0;
    if (!hasBaseKey) key = keys.front();
  }
  return GetTranslationInflection(p, key);
}
