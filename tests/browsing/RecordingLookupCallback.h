// A lookup callback for the browsing tests: keeps every result and counts the null ends, and can
// refuse results after a given number. Starts with one reference.
#pragma once

#include "browsing/IDictionaryBrowsingLookupResultCallback.h"
#include "platform/ComPtr.h"
#include "platform/HResult.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

class RecordingLookupCallback final : public IDictionaryBrowsingLookupResultCallback {
public:
  // Results after this many are answered with E_FAIL.
  int acceptLimit = 1 << 30;
  std::function<void()> during;  // run inside each call with a result

  // Waits (at most a generous minute, so a broken search fails instead of hanging) for the ends.
  bool WaitForEnds(int ends) {
    std::unique_lock<std::mutex> hold(mutex_);
    return changed_.wait_for(hold, std::chrono::seconds(60), [&] { return ends_ >= ends; });
  }
  // Every call in order; a null pointer stands for an end.
  std::vector<platform::ComPtr<platform::IDispatch>> Calls() {
    const std::lock_guard<std::mutex> hold(mutex_);
    return calls_;
  }
  int Ends() {
    const std::lock_guard<std::mutex> hold(mutex_);
    return ends_;
  }

  platform::HRESULT LookupResult(platform::IDispatch* entry) override {
    if (entry != nullptr && during) during();
    const std::lock_guard<std::mutex> hold(mutex_);
    calls_.emplace_back(entry);
    if (entry == nullptr) {
      ++ends_;
      changed_.notify_all();
      return platform::S_OK;
    }
    return ++results_ > acceptLimit ? platform::E_FAIL : platform::S_OK;
  }

  platform::HRESULT QueryInterface(const platform::IID& iid, void** object) override {
    if (object == nullptr) return platform::E_POINTER;
    *object = nullptr;
    if (iid == platform::IID_IUnknown || iid == platform::IID_IDispatch ||
        iid == IID_IDictionaryBrowsingLookupResultCallback) {
      *object = static_cast<IDictionaryBrowsingLookupResultCallback*>(this);
      AddRef();
      return platform::S_OK;
    }
    return platform::E_NOINTERFACE;
  }
  uint32_t AddRef() override { return ++references_; }
  uint32_t Release() override {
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

private:
  std::atomic<uint32_t> references_{1};
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<platform::ComPtr<platform::IDispatch>> calls_;
  int ends_ = 0;
  int results_ = 0;
};
