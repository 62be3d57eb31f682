// Finding, making and finishing the shared learning-weights stores.
#include "dictionary/learning/StatsFileRegistry.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/files/FileException.h"
#include "dictionary/learning/StatsFile.h"
#include "platform/FileSystem.h"

StatsFileRegistry& StatsFileRegistry::Instance() {
  // Function-local statics are made once even when several threads come first; never freeing it
  // lets interfaces release their stores during the process's exit.
  static StatsFileRegistry* const registry = new StatsFileRegistry;
  return *registry;
}

StatsFile* StatsFileRegistry::FindOrOpenStatsFile(const char* path) {
  const std::optional<std::string> canonical = platform::CanonicalFilePath(path);
  if (!canonical) ThrowFileError(path);

  std::unique_lock<platform::CriticalSection> hold(lock_);
  // The old store of this file still has it open (and shut to others) until it is done.
  closed_.wait(hold, [&] {
    return std::find(closing_.begin(), closing_.end(), *canonical) == closing_.end();
  });
  const auto found = std::find_if(stores_.begin(), stores_.end(), [&](StatsFile* store) {
    return store->GetCanonicalPath() == *canonical;
  });
  StatsFile* store = found != stores_.end() ? *found : nullptr;
  if (store == nullptr) {
    auto made = std::make_unique<StatsFile>(path, *canonical);
    stores_.push_back(made.get());
    store = made.release();
  }
  store->IncrementUseCount();
  return store;
}

void StatsFileRegistry::ReleaseStatsFile(StatsFile* store) {
  std::unique_ptr<StatsFile> finished;
  {
    platform::CriticalSectionHolder hold(lock_);
    if (store->DecrementUseCount() != 0) return;
    const auto registered = std::find(stores_.begin(), stores_.end(), store);
    assert(registered != stores_.end() && "only registered stores are released");
    stores_.erase(registered);
    closing_.push_back(store->GetCanonicalPath());
    finished.reset(store);
  }
  const std::string path = finished->GetCanonicalPath();
  std::exception_ptr failure;
  try {
    finished->Finish();
  } catch (...) {
    failure = std::current_exception();
  }
  finished.reset();  // the file is closed before anyone may open it again
  {
    platform::CriticalSectionHolder hold(lock_);
    closing_.erase(std::find(closing_.begin(), closing_.end(), path));
  }
  closed_.notify_all();
  if (failure) std::rethrow_exception(failure);
}

std::size_t StatsFileRegistry::OpenStoreCount() {
  platform::CriticalSectionHolder hold(lock_);
  return stores_.size() + closing_.size();
}
