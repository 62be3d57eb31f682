// The browsing manager's identity, lifetime, base properties and watcher list.
#include "browsing/DictionaryBrowsingManager.h"

#include "browsing/DictionaryBrowsingSchema.h"
#include "browsing/LiveBrowsingManagers.h"
#include "platform/ComObject.h"

#include <algorithm>
#include <new>

using namespace platform;

// The module lock lasts as long as the object. A destructor doesn't run for an object whose
// constructor threw, so a failed registration has to give the lock back here.
DictionaryBrowsingManager::DictionaryBrowsingManager(IDispatch* preferences)
    : preferences_(preferences) {
  ServerModule::Instance().Lock();
  try {
    LiveBrowsingManagers::Add(this);
  } catch (...) {
    ServerModule::Instance().Unlock();
    throw;
  }
}

DictionaryBrowsingManager::~DictionaryBrowsingManager() {
  // Off the live list first: a broadcast that is walking it finishes with this object intact.
  LiveBrowsingManagers::Remove(this);
  ServerModule::Instance().Unlock();
  preferences_.Reset();
  // Each non-null pointer still in the list carries the reference AddDictionaryWatcher took;
  // removed watchers were released at their removal.
  for (IDispatch* watcher : watchers_) {
    if (watcher != nullptr) watcher->Release();
  }
}

HRESULT DictionaryBrowsingManager::QueryInterface(const IID& iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  IUnknown* found = nullptr;
  // The class has several interface bases, so IUnknown and IDispatch are answered through one
  // fixed base. COM compares objects by their IUnknown pointer, which must therefore be the same
  // on every query.
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IDictionaryBrowsing ||
      iid == IID_IDictionaryBrowsing_Lookup) {
    found = static_cast<IDictionaryBrowsing_Lookup*>(this);
  } else if (iid == IID_IDictionaryBrowsing_EntryDetailsView) {
    found = static_cast<IDictionaryBrowsing_EntryDetailsView*>(this);
  } else if (iid == IID_IDictionaryBrowsing_DictionaryInfo) {
    found = static_cast<IDictionaryBrowsing_DictionaryInfo*>(this);
  } else if (iid == IID_IDictionaryBrowsing_UDEditing) {
    found = static_cast<IDictionaryBrowsing_UDEditing*>(this);
  } else if (iid == IID_IDictionaryBrowsing_ExportImport) {
    found = static_cast<IDictionaryBrowsing_ExportImport*>(this);
  } else if (iid == IID_IDictionaryBrowsing_Learning) {
    found = static_cast<IDictionaryBrowsing_Learning*>(this);
  } else if (iid == IID_IDictionaryBrowsing_InflectionHelper) {
    found = static_cast<IDictionaryBrowsing_InflectionHelper*>(this);
  } else if (iid == IID_IDictionaryBrowsing_DictionaryWatcher) {
    found = static_cast<IDictionaryBrowsing_DictionaryWatcher*>(this);
  } else {
    return E_NOINTERFACE;
  }
  AddRef();
  *object = found;
  return S_OK;
}

uint32_t DictionaryBrowsingManager::AddRef() {
  return static_cast<uint32_t>(InterlockedIncrement(references_));
}

uint32_t DictionaryBrowsingManager::Release() {
  // The count is kept in a local because no member may be touched after the delete.
  const int32_t left = InterlockedDecrement(references_);
  if (left == 0) delete this;
  return static_cast<uint32_t>(left);
}

// For a caller that has a pointer but no reference of its own. A count of 1 becomes 2, but a count
// of 0 means Release is already destroying the object, so it's refused and not revived. A failed
// exchange reloads count, so the loop tests the fresh value before trying again.
bool DictionaryBrowsingManager::TryAddRef() {
  int32_t count = references_.load();
  while (count > 0) {
    if (references_.compare_exchange_weak(count, count + 1)) return true;
  }
  return false;
}

HRESULT DictionaryBrowsingManager::get_TranslationPreferencesObject(IDispatch** transPrefs) {
  if (transPrefs == nullptr) return E_POINTER;
  *transPrefs = preferences_.Get();
  // The caller receives its own reference and must release it. With no preferences object the
  // result is null and still S_OK.
  if (*transPrefs != nullptr) (*transPrefs)->AddRef();
  return S_OK;
}

HRESULT DictionaryBrowsingManager::get_DictionaryBrowsingSchema(IDispatch** schema) {
  if (schema == nullptr) return E_POINTER;
  *schema = nullptr;
  // Each call makes a new schema object; none is kept here.
  DictionaryBrowsingSchema* made = new (std::nothrow) DictionaryBrowsingSchema();
  if (made == nullptr) return E_OUTOFMEMORY;
  *schema = static_cast<IDictionaryBrowsingSchema*>(made);
  made->AddRef();
  return S_OK;
}

HRESULT DictionaryBrowsingManager::AddDictionaryWatcher(IDispatch* changeWatcher) {
  const CriticalSectionHolder hold(objectLock_);
  // Watchers are compared by pointer. Adding one twice succeeds without a second entry or
  // reference, so a single removal undoes both calls.
  if (std::find(watchers_.begin(), watchers_.end(), changeWatcher) != watchers_.end()) return S_OK;
  // The reference is taken only after the list has grown, so a push_back that throws leaves no
  // stray reference. A null watcher is stored without one, and the other methods check for it.
  watchers_.push_back(changeWatcher);
  if (changeWatcher != nullptr) changeWatcher->AddRef();
  return S_OK;
}

HRESULT DictionaryBrowsingManager::RemoveDictionaryWatcher(IDispatch* changeWatcher) {
  IDispatch* removed = nullptr;
  {
    const CriticalSectionHolder hold(objectLock_);
    const auto found = std::find(watchers_.begin(), watchers_.end(), changeWatcher);
    // Removing a watcher that isn't listed counts as success.
    if (found == watchers_.end()) return S_OK;
    removed = *found;
    watchers_.erase(found);
  }
  // Released outside the lock: the watcher's destructor may call back into this manager.
  if (removed != nullptr) removed->Release();
  return S_OK;
}

// Copies the list under the lock so that the caller can call the watchers without holding it. Null
// entries are left out. A watcher removed after the copy was made is still in it and may get one
// more call.
std::vector<ComPtr<IDispatch>> DictionaryBrowsingManager::SnapshotWatchers() {
  const CriticalSectionHolder hold(objectLock_);
  std::vector<ComPtr<IDispatch>> watchers;
  for (IDispatch* watcher : watchers_) {
    if (watcher != nullptr) watchers.emplace_back(watcher);
  }
  return watchers;
}

HRESULT CreateDictionaryBrowsingManager(IDispatch* preferences, IDispatch** result) {
  if (preferences == nullptr || result == nullptr) return E_INVALIDARG;
  *result = nullptr;
  DictionaryBrowsingManager* manager = nullptr;
  try {
    manager = new DictionaryBrowsingManager(preferences);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  *result = manager->AsDispatch();
  // This reference belongs to the caller, whose last Release destroys the manager.
  manager->AddRef();
  return S_OK;
}
