// The process-wide cache of parsed markup schemes.
#include "markup/MarkupSchemeCache.h"

#include "core/files/FileException.h"
#include "markup/MarkupTags.h"
#include "platform/FileTime.h"

// Supplies the stamp that decides whether a cached scheme is still current. Store saves it beside
// a copy of the tables, and Find compares it with a fresh reading. Both hold lock_ throughout, so
// no other thread can drop an entry while it is being copied.
int64_t GetSchemeFileTime(const std::string& path) {
  const std::optional<int64_t> time = platform::GetLastWriteTimeNanoseconds(path);
  if (!time) throw FileNotFoundException(path.c_str());
  return *time;
}

MarkupSchemeCache& MarkupSchemeCache::Instance() {
  static MarkupSchemeCache cache;
  return cache;
}

MarkupSchemeCache::MarkupSchemeCache() = default;

MarkupSchemeCache::~MarkupSchemeCache() = default;

bool MarkupSchemeCache::Find(const std::string& key, bool useFileTime, MarkupTags& tables) {
  const platform::CriticalSectionHolder hold(lock_);
  const auto found = entries_.find(Key(useFileTime, key));
  if (found == entries_.end()) return false;
  // If this throws, the entry stays in the cache.
  const int64_t time = useFileTime ? GetSchemeFileTime(key) : 0;
  // Any difference makes the entry stale, an older file time included.
  if (time != found->second.time) {
    entries_.erase(found);
    return false;
  }
  tables.Assign(*found->second.tables);
  return true;
}

void MarkupSchemeCache::Store(const std::string& key, bool useFileTime, const MarkupTags& tables) {
  const platform::CriticalSectionHolder hold(lock_);
  // The old entry must go first, since emplace does not overwrite an existing key.
  entries_.erase(Key(useFileTime, key));
  Entry entry;
  entry.time = useFileTime ? GetSchemeFileTime(key) : 0;
  entry.tables = tables.Clone();
  entries_.emplace(Key(useFileTime, key), std::move(entry));
}
