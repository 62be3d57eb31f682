// A change watcher for the browsing tests: records every call (thread-safe), answers a chosen
// HRESULT and may run an action inside the call. The object starts with one reference.
#pragma once

#include "browsing/IDictionaryChangeWatcher.h"

#include "platform/HResult.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// Records each change notification so that a test can compare what was reported with what it
// expected. DictionaryChanged stores the call under the mutex, then runs the optional action and
// returns the chosen answer. Calls reads the list under the same mutex. The object deletes itself
// when the last reference is released.
class RecordingWatcher final : public IDictionaryChangeWatcher {
public:
  struct Call {
    std::u16string name;
    // Both entry pointers are stored without taking a reference. They serve to compare identity
    // and may be dereferenced only while something else keeps the entry alive.
    platform::IDispatch* oldEntry;
    platform::IDispatch* newEntry;
  };

  // answersWatcher false: the object is an IDispatch that is no watcher.
  explicit RecordingWatcher(bool answersWatcher = true) : answersWatcher_(answersWatcher) {}

  // Neither this nor the action below is guarded by the mutex, so set both before another thread
  // can call the watcher.
  platform::HRESULT answer = platform::S_OK;
  std::function<void()> during;  // run inside DictionaryChanged

  std::vector<Call> Calls() {
    const std::lock_guard<std::mutex> hold(mutex_);
    // Returns a copy made under the lock, so a test can walk through it while more calls arrive.
    return calls_;
  }

  platform::HRESULT QueryInterface(const platform::IID& iid, void** object) override {
    if (object == nullptr) return platform::E_POINTER;
    *object = nullptr;
    if (iid == platform::IID_IUnknown || iid == platform::IID_IDispatch ||
        (answersWatcher_ && iid == IID_IDictionaryChangeWatcher)) {
      *object = static_cast<IDictionaryChangeWatcher*>(this);
      AddRef();
      return platform::S_OK;
    }
    return platform::E_NOINTERFACE;
  }
  uint32_t AddRef() override { return ++references_; }
  uint32_t Release() override {
    // The new count is kept in a local because the member can't be read once the object is
    // deleted.
    const uint32_t left = --references_;
    if (left == 0) delete this;
    return left;
  }
  platform::HRESULT GetTypeInfoCount(uint32_t*) override { return platform::E_NOTIMPL; }
  platform::HRESULT GetTypeInfo(uint32_t, platform::LCID, platform::ITypeInfo**) override {
    return platform::E_NOTIMPL;
  }
  platform::HRESULT GetIDsOfNames(const platform::IID&, char16_t**, uint32_t, platform::LCID,
                                  platform::DISPID*) override {
    return platform::E_NOTIMPL;
  }
  platform::HRESULT Invoke(platform::DISPID, const platform::IID&, platform::LCID, uint16_t,
                           platform::DISPPARAMS*, platform::VARIANT*, platform::EXCEPINFO*,
                           uint32_t*) override {
    return platform::E_NOTIMPL;
  }

  platform::HRESULT DictionaryChanged(platform::BSTR dictionaryName, platform::IDispatch* oldEntry,
                                      platform::IDispatch* newEntry) override {
    {
      const std::lock_guard<std::mutex> hold(mutex_);
      calls_.push_back({platform::BstrToString(dictionaryName), oldEntry, newEntry});
    }
    // Runs after the lock is released, so the action may call Calls without a deadlock and finds
    // the current call already in the list.
    if (during) during();
    return answer;
  }

  // A momentary count, meaningful for a comparison only while no other thread takes or releases
  // references.
  uint32_t References() const { return references_; }

private:
  ~RecordingWatcher() = default;

  const bool answersWatcher_;
  std::atomic<uint32_t> references_{1};
  std::mutex mutex_;
  std::vector<Call> calls_;
};
