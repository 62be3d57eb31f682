// The origin records of rebuilt entries.
#include "dictionary/composite/EntryOriginMap.h"

#include "core/model/Dictionary_EX.h"
#include "dictionary/model/DictionaryDestroyed.h"
#include "dictionary/model/EntryRep_EX.h"

// Turns the exception for a destroyed dictionary into an empty result, so Insert records nothing
// and Find reports no origin instead of throwing.
std::optional<EntryOriginMap::Key> EntryOriginMap::KeyOf(const Entry_EX& entry) {
  try {
    return Key{entry.GetDictionary().GetSharedRep(), entry.GetHeadword()};
  } catch (const DictionaryDestroyed&) {
    return std::nullopt;
  }
}

void EntryOriginMap::Insert(const Entry_EX& rebuilt, const Entry_EX& origin) {
  std::optional<Key> key = KeyOf(rebuilt);
  if (!key) return;
  // Creates an empty bucket for a new key; the scan below then finds no equal entry and the pair
  // is appended.
  std::vector<std::pair<Entry_EX, Entry_EX>>& bucket = buckets_[std::move(*key)];
  for (const auto& [recorded, value] : bucket) {
    if (recorded.GetRep()->Equals(rebuilt.GetRep())) return;
  }
  bucket.emplace_back(rebuilt, origin);
  // Counts pairs, not buckets: two different records under one headword share a bucket but give
  // size 2.
  ++size_;
}

std::optional<Entry_EX> EntryOriginMap::Find(const Entry_EX& entry) const {
  const std::optional<Key> key = KeyOf(entry);
  if (!key) return std::nullopt;
  const auto bucket = buckets_.find(*key);
  if (bucket == buckets_.end()) return std::nullopt;
  // A matching key only narrows the search, since different records can share a headword.
  for (const auto& [recorded, value] : bucket->second) {
    if (recorded.GetRep()->Equals(entry.GetRep())) return value;
  }
  return std::nullopt;
}
