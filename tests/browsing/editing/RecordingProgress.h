// A progress object for the export and import tests: records each call and answers with a
// chosen result.
#pragma once

#include "support/FakeDispatchObject.h"

#include "platform/HResult.h"
#include "server/ISimpleTranslationProgress.h"

#include <vector>

// Keeps the argument of each NoteBytesProcessed and Done call in arrival order and answers both
// with one preset result, so a test can read the reports afterwards or make them fail.
class RecordingProgress final : public FakeDispatchObject<RecordingProgress, ISimpleTranslationProgress> {
public:
  std::vector<int32_t> figures;
  std::vector<int32_t> done;
  // Set a failure code here to refuse both kinds of report; the figure is still recorded first.
  platform::HRESULT answer = platform::S_OK;

  platform::HRESULT QueryInterface(const platform::IID& iid, void** object) override {
    if (object == nullptr) return platform::E_POINTER;
    *object = nullptr;
    // A refused interface leaves *object null and takes no reference.
    if (iid != platform::IID_IUnknown && iid != platform::IID_IDispatch &&
        iid != IID_ISimpleTranslationProgress) {
      return platform::E_NOINTERFACE;
    }
    *object = static_cast<ISimpleTranslationProgress*>(this);
    AddRef();
    return platform::S_OK;
  }
  platform::HRESULT get_NotificationFrequency(float* value) override {
    *value = 0;
    // Succeeds whatever answer holds.
    return platform::S_OK;
  }
  platform::HRESULT NoteBytesProcessed(int32_t n) override {
    figures.push_back(n);
    return answer;
  }
  platform::HRESULT Done(int32_t normally) override {
    done.push_back(normally);
    return answer;
  }
};
