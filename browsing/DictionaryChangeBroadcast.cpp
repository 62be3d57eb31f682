// The live managers and the announcement of a dictionary change to their watchers.
#include "browsing/DictionaryBrowsingManager.h"
#include "browsing/IDictionaryChangeWatcher.h"
#include "browsing/LiveBrowsingManagers.h"

#include "core/preferences/PreferencesHolder.h"
#include "dictionary/configuration/DictionaryPreferences.h"
#include "platform/CodePage.h"
#include "server/engine/DictionarySetFromPreferences.h"

#include <algorithm>

using namespace platform;

namespace {

struct LiveList {
  CriticalSection lock;
  std::vector<DictionaryBrowsingManager*> managers;
};

// Made on first use and never destroyed, so managers released during process exit still find it.
LiveList& TheLiveList() {
  static LiveList* list = new LiveList;
  return *list;
}

std::string RecordedName(const std::u16string& text) {
  return RecordedDictionaryName(WideToMultiByte(CP_ACP, text).value_or(std::string()));
}

// Exact comparison of the names as they are recorded, so that a value written without the
// "file:///" that the recorded name carries still matches.
bool NamesTheDictionary(const std::u16string& value, const std::string& recordedName) {
  return !value.empty() && RecordedName(value) == recordedName;
}

}  // namespace

namespace LiveBrowsingManagers {

void Add(DictionaryBrowsingManager* manager) {
  LiveList& live = TheLiveList();
  const CriticalSectionHolder hold(live.lock);
  live.managers.push_back(manager);
}

void Remove(DictionaryBrowsingManager* manager) {
  LiveList& live = TheLiveList();
  const CriticalSectionHolder hold(live.lock);
  const auto found = std::find(live.managers.begin(), live.managers.end(), manager);
  if (found != live.managers.end()) live.managers.erase(found);
}

std::vector<ComPtr<DictionaryBrowsingManager>> Snapshot() {
  LiveList& live = TheLiveList();
  const CriticalSectionHolder hold(live.lock);
  std::vector<ComPtr<DictionaryBrowsingManager>> managers;
  managers.reserve(live.managers.size());
  for (DictionaryBrowsingManager* manager : live.managers) {
    if (manager->TryAddRef()) managers.push_back(ComPtr<DictionaryBrowsingManager>::Adopt(manager));
  }
  return managers;
}

}  // namespace LiveBrowsingManagers

void DictionaryBrowsingManager::NotifyWatchers(const std::u16string& dictionaryName,
                                               IDispatch* oldEntry, IDispatch* newEntry) {
  const PreferencesHolder holder = MakePreferencesHolder(preferences_.Get());
  const std::vector<std::u16string> values = ReadDictionaryPreferences(holder);
  const std::string recordedName = RecordedName(dictionaryName);
  if (dictionaryName.empty() ||
      std::none_of(values.begin(), values.end(), [&](const std::u16string& value) {
        return NamesTheDictionary(value, recordedName);
      })) {
    return;
  }

  for (const ComPtr<IDispatch>& watcher : SnapshotWatchers()) {
    try {
      ComPtr<IDictionaryChangeWatcher> changeWatcher;
      if (FAILED(QueryInterfaceInto(watcher.Get(), IID_IDictionaryChangeWatcher, changeWatcher)) ||
          !changeWatcher) {
        continue;
      }
      const ScopedBstr name(dictionaryName);
      changeWatcher->DictionaryChanged(name.Get(), oldEntry, newEntry);
    } catch (...) {
      // A watcher's trouble is its own; the others still hear the change.
    }
  }
}

void BroadcastDictionaryChanged(const std::u16string& dictionaryName, IDispatch* oldEntry,
                                IDispatch* newEntry) {
  // The snapshot's references keep every manager alive while its watchers run, without the
  // list's lock: a watcher may release a manager, broadcast again or wait for a thread that does.
  for (const ComPtr<DictionaryBrowsingManager>& manager : LiveBrowsingManagers::Snapshot()) {
    manager->NotifyWatchers(dictionaryName, oldEntry, newEntry);
  }
}
