// Finding, making and finishing the shared learning-weights stores.
#include "dictionary/StatsFileRegistry.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <optional>
#include <string>

#include "core/FileException.h"
#include "dictionary/StatsFile.h"
#include "platform/FileSystem.h"

// Keeps one shared store per canonical file path and counts its users. A find adds a user, making
// the store when the list has none for that path; a release takes one away, and the release that
// reaches zero unlists and finishes the store. One lock covers both the list and the counts.
StatsFileRegistry& StatsFileRegistry::Instance() {
  // Function-local statics are made once even when several threads come first; never freeing it
  // lets interfaces release their stores during the process's exit.
  static StatsFileRegistry* const registry = new StatsFileRegistry;
  return *registry;
}

StatsFileRegistry::StatsFile* StatsFileRegistry::FindOrOpenStatsFile(const char* path) {
  const std::optional<std::string> canonical = platform::CanonicalFilePath(path);
  if (!canonical) ThrowFileError(path);

  platform::CriticalSectionHolder hold(lock_);
  const auto found = std::find_if(stores_.begin(), stores_.end(), [&](StatsFile* store) {
    return store->GetCanonicalPath() == *canonical;
  });
  StatsFile* store = found != stores_.end() ? *found : nullptr;
  if (store == nullptr) {
    auto made = std::make_unique<StatsFile>(path, *canonical);
    // The list gets the pointer while made still owns the store, so a push_back that throws leaks
    // nothing.
    stores_.push_back(made.get());
    store = made.release();
  }
  store->IncrementUseCount();
  return store;
}

void StatsFileRegistry::ReleaseStatsFile(StatsFile* store) {
  platform::CriticalSectionHolder hold(lock_);
  if (store->DecrementUseCount() != 0) return;
  const auto registered = std::find(stores_.begin(), stores_.end(), store);
  assert(registered != stores_.end() && "only registered stores are released");
  stores_.erase(registered);
  // Deletes the store even if Finish throws, and before the lock opens, so a find of the same path
  // waits.
  const std::unique_ptr<StatsFile> finished(store);
  finished->Finish();
}

std::size_t StatsFileRegistry::OpenStoreCount() {
  platform::CriticalSectionHolder hold(lock_);
  return stores_.size();
}
