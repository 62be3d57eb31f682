// Client objects for the tests of background jobs, safe to share with a worker thread: a progress
// object that records and signals Done, and a source that can hold the worker at one read.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Bstr.h"
#include "platform/Com.h"
#include "platform/ComObject.h"
#include "platform/HResult.h"
#include "platform/threads/Event.h"
#include "platform/threads/Handle.h"
#include "server/ISimpleTranslationProgress.h"
#include "server/My_IDispatchImpl.h"
#include "server/typelib/ITranslationSource.h"

// The test thread's membership of the multithreaded apartment, where the engine's calls arrive.
class TestApartment {
public:
  TestApartment()
      : joined_(platform::SUCCEEDED(
            platform::CoInitializeEx(nullptr, platform::COINIT_MULTITHREADED))) {}
  ~TestApartment() {
    if (joined_) platform::CoUninitialize();
  }
  TestApartment(const TestApartment&) = delete;
  TestApartment& operator=(const TestApartment&) = delete;

private:
  bool joined_;
};

// A manual-reset event that a test waits on without a time limit.
class TestEvent {
public:
  TestEvent() : event_(platform::CreateEventA(nullptr, true, false, nullptr)) {}
  void Set() { platform::SetEvent(event_.Get()); }
  void Wait() { platform::WaitForSingleObject(event_.Get(), platform::INFINITE); }
  bool IsSet() { return platform::WaitForSingleObject(event_.Get(), 0) == platform::WAIT_OBJECT_0; }

private:
  platform::ScopedHandle event_;
};

class SignallingProgress final
    : public platform::ComObject<SignallingProgress, My_IDispatchImpl<ISimpleTranslationProgress>> {
public:
  static std::span<const platform::InterfaceMapEntry<SignallingProgress>> InterfaceMap() {
    using Self = SignallingProgress;
    static constexpr platform::InterfaceMapEntry<Self> map[] = {
        platform::MapInterface<Self, ISimpleTranslationProgress>(IID_ISimpleTranslationProgress),
        platform::MapInterface<Self, ISimpleTranslationProgress>(platform::IID_IDispatch),
    };
    return map;
  }

  // A note at every sentence end.
  platform::HRESULT get_NotificationFrequency(float* value) override {
    *value = 0.0f;
    return platform::S_OK;
  }
  platform::HRESULT NoteBytesProcessed(int32_t characters) override {
    const std::lock_guard<std::mutex> hold(mutex_);
    notes_.push_back(characters);
    return platform::S_OK;
  }
  platform::HRESULT Done(int32_t terminatedNormally) override {
    {
      const std::lock_guard<std::mutex> hold(mutex_);
      dones_.push_back(terminatedNormally);
    }
    done.Set();
    return platform::S_OK;
  }

  std::vector<int32_t> Notes() {
    const std::lock_guard<std::mutex> hold(mutex_);
    return notes_;
  }
  std::vector<int32_t> Dones() {
    const std::lock_guard<std::mutex> hold(mutex_);
    return dones_;
  }

  TestEvent done;

private:
  std::mutex mutex_;
  std::vector<int32_t> notes_;
  std::vector<int32_t> dones_;
};

// Delivers its chunks one per read, then empty ones. At the read numbered holdAt (from 0) it sets
// `reached` and waits for `go` before it answers.
class HoldingSource final
    : public platform::ComObject<HoldingSource, My_IDispatchImpl<ITranslationSource>> {
public:
  static constexpr int kNoHold = -1;

  HoldingSource(std::vector<std::u16string> chunks, int holdAt)
      : chunks_(std::move(chunks)), holdAt_(holdAt) {}

  static std::span<const platform::InterfaceMapEntry<HoldingSource>> InterfaceMap() {
    using Self = HoldingSource;
    static constexpr platform::InterfaceMapEntry<Self> map[] = {
        platform::MapInterface<Self, ITranslationSource>(IID_ITranslationSource),
        platform::MapInterface<Self, ITranslationSource>(platform::IID_IDispatch),
    };
    return map;
  }

  platform::HRESULT ReadCharacters(platform::BSTR* data) override {
    const int read = reads_++;
    if (read == holdAt_) {
      reached.Set();
      go.Wait();
    }
    const std::u16string text = static_cast<size_t>(read) < chunks_.size() ? chunks_[read] : u"";
    *data = platform::ScopedBstr(text).Release();
    return platform::S_OK;
  }

  TestEvent reached;
  TestEvent go;

private:
  std::vector<std::u16string> chunks_;
  int holdAt_;
  std::atomic<int> reads_{0};
};
