// Notes of rebuilt copies kept in a temporary entry.
#include "dictionary/temporary/RebuiltFormMemo.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace {

// Relaxed order is enough for this flag: it guards no other data, so readers need only an untorn
// value.
std::atomic<bool> reuse{true};

}  // namespace

void SetRebuiltFormReuse(bool on) { reuse.store(on, std::memory_order_relaxed); }
bool RebuiltFormReuse() { return reuse.load(std::memory_order_relaxed); }

std::optional<uint32_t> RebuiltFormMemo::Find(const RebuiltFormKey& key, uint64_t revision) const {
  for (const Note& note : notes_) {
    if (note.key == key) {
      // Keep leaves at most one note per key, so a stale match ends the search: no later note can
      // answer.
      if (note.revision == revision) return note.kept;
      return std::nullopt;
    }
  }
  return std::nullopt;
}

void RebuiltFormMemo::Remember(const Dictionary_EX& source, const RebuiltFormKey& key,
                               uint32_t kept, uint64_t revision) {
  Keep(source, key, kept, revision);
}

void RebuiltFormMemo::Remember(const RebuiltFormKey& key, uint32_t kept, uint64_t revision) {
  Keep(std::nullopt, key, kept, revision);
}

void RebuiltFormMemo::Keep(std::optional<Dictionary_EX> source, const RebuiltFormKey& key,
                           uint32_t kept, uint64_t revision) {
  auto same = std::find_if(notes_.begin(), notes_.end(),
                           [&key](const Note& note) { return note.key == key; });
  // Dropping the key's old note comes before the size check, so renewing one of 8 notes leaves 7
  // and evicts no other.
  if (same != notes_.end()) notes_.erase(same);
  if (notes_.size() == kMaxNotes) notes_.erase(notes_.begin());
  // Appending keeps the notes ordered from oldest to newest, which is why the eviction above takes
  // the first.
  notes_.push_back(Note{std::move(source), key, kept, revision});
}
