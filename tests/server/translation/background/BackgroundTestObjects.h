// Client objects for the tests of background jobs, safe to share with a worker thread: a progress
// object that records and signals Done, and a source, a sink and a progress object that can hold
// the worker at one call.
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
#include "server/typelib/ITranslationSink.h"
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
  // Whether the event was set within the time; a test that must not hang on a fault waits so.
  bool WaitFor(uint32_t milliseconds) {
    return platform::WaitForSingleObject(event_.Get(), milliseconds) == platform::WAIT_OBJECT_0;
  }
  bool IsSet() { return platform::WaitForSingleObject(event_.Get(), 0) == platform::WAIT_OBJECT_0; }

private:
  platform::ScopedHandle event_;
};

// Holds the thread that makes one call of a client object: the call numbered holdAt (from 0)
// sets `reached` and waits for `go` before it answers.
class CallHold {
public:
  static constexpr int kNoHold = -1;

  explicit CallHold(int holdAt) : holdAt_(holdAt) {}

  void Pass() {
    if (calls_++ != holdAt_) return;
    reached.Set();
    go.Wait();
  }

  TestEvent reached;
  TestEvent go;

private:
  std::atomic<int> calls_{0};
  const int holdAt_;
};

// Asks for a note at every sentence end and records the notes and Done; the note numbered
// holdAt (from 0) may hold the caller.
class SignallingProgress final
    : public platform::ComObject<SignallingProgress, My_IDispatchImpl<ISimpleTranslationProgress>> {
public:
  explicit SignallingProgress(int holdAt = CallHold::kNoHold) : hold(holdAt) {}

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
    hold.Pass();
    const std::lock_guard<std::mutex> guard(mutex_);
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
  CallHold hold;

private:
  std::mutex mutex_;
  std::vector<int32_t> notes_;
  std::vector<int32_t> dones_;
};

// Delivers its chunks one per read, then empty ones; the read numbered holdAt (from 0) may hold
// the caller.
class HoldingSource final
    : public platform::ComObject<HoldingSource, My_IDispatchImpl<ITranslationSource>> {
public:
  static constexpr int kNoHold = CallHold::kNoHold;

  HoldingSource(std::vector<std::u16string> chunks, int holdAt)
      : hold(holdAt), chunks_(std::move(chunks)) {}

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
    hold.Pass();
    const std::u16string text = static_cast<size_t>(read) < chunks_.size() ? chunks_[read] : u"";
    *data = platform::ScopedBstr(text).Release();
    return platform::S_OK;
  }

  CallHold hold;

private:
  std::vector<std::u16string> chunks_;
  std::atomic<int> reads_{0};
};

// A plain sink that keeps the text it receives; the write numbered holdAt (from 0) may hold the
// caller.
class HoldingSink final
    : public platform::ComObject<HoldingSink, My_IDispatchImpl<ITranslationSink>> {
public:
  explicit HoldingSink(int holdAt = CallHold::kNoHold) : hold(holdAt) {}

  static std::span<const platform::InterfaceMapEntry<HoldingSink>> InterfaceMap() {
    using Self = HoldingSink;
    static constexpr platform::InterfaceMapEntry<Self> map[] = {
        platform::MapInterface<Self, ITranslationSink>(IID_ITranslationSink),
        platform::MapInterface<Self, ITranslationSink>(platform::IID_IDispatch),
    };
    return map;
  }

  platform::HRESULT WriteCharacters(platform::BSTR data) override {
    hold.Pass();
    const std::lock_guard<std::mutex> guard(mutex_);
    text_ += platform::BstrToString(data);
    return platform::S_OK;
  }

  std::u16string Text() {
    const std::lock_guard<std::mutex> guard(mutex_);
    return text_;
  }

  CallHold hold;

private:
  std::mutex mutex_;
  std::u16string text_;
};
