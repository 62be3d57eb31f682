// The objects a client of the engine server keeps in its own process and hands to the engine: a
// source, a sink, a progress object, an error object and a lookup-result callback. The engine
// calls them back across the connection, on threads of the client's pool, so their state is
// guarded.
#pragma once

#include "browsing/IDictionaryBrowsingLookupResultCallback.h"
#include "platform/ComObject.h"
#include "platform/ComPtr.h"
#include "platform/DualInterfaceImpl.h"
#include "server/ISimpleTranslationProgress.h"
#include "server/ITranslationError.h"
#include "server/typelib/ITranslationSink.h"
#include "server/typelib/ITranslationSource.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Delivers its pieces one per read; what the reads after them answer is chosen.
class ClientSource final
    : public platform::ComObject<ClientSource, platform::DualInterfaceImpl<ITranslationSource>> {
public:
  enum class Then {
    End,               // empty strings
    RepeatLastSlowly,  // the last piece for ever, a little slowly
    NeverAnswer,       // the read waits until the process ends
  };

  explicit ClientSource(std::vector<std::u16string> pieces, Then then = Then::End)
      : pieces_(std::move(pieces)), then_(then) {}

  static std::span<const platform::InterfaceMapEntry<ClientSource>> InterfaceMap() {
    static constexpr platform::InterfaceMapEntry<ClientSource> map[] = {
        platform::MapInterface<ClientSource, ITranslationSource>(IID_ITranslationSource),
        platform::MapInterface<ClientSource, ITranslationSource>(platform::IID_IDispatch),
    };
    return map;
  }

  platform::HRESULT ReadCharacters(platform::BSTR* data) override {
    std::u16string piece;
    bool beyond = false;
    {
      std::unique_lock<std::mutex> hold(lock_);
      ++reads_;
      read_.notify_all();
      if (next_ < pieces_.size()) {
        piece = pieces_[next_++];
      } else {
        beyond = true;
        if (then_ == Then::RepeatLastSlowly && !pieces_.empty()) piece = pieces_.back();
        if (then_ == Then::NeverAnswer) read_.wait(hold, [] { return false; });
      }
    }
    if (beyond && then_ == Then::RepeatLastSlowly) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    *data = platform::SysAllocStringLen(piece.data(), static_cast<uint32_t>(piece.size()));
    return platform::S_OK;
  }

  // Waits (at most a minute) until the engine has begun at least count reads.
  bool WaitForReads(int count) {
    std::unique_lock<std::mutex> hold(lock_);
    return read_.wait_for(hold, std::chrono::seconds(60), [&] { return reads_ >= count; });
  }

private:
  std::mutex lock_;
  std::condition_variable read_;
  std::vector<std::u16string> pieces_;
  std::size_t next_ = 0;
  int reads_ = 0;
  const Then then_;
};

class ClientSink final
    : public platform::ComObject<ClientSink, platform::DualInterfaceImpl<ITranslationSink>> {
public:
  static std::span<const platform::InterfaceMapEntry<ClientSink>> InterfaceMap() {
    static constexpr platform::InterfaceMapEntry<ClientSink> map[] = {
        platform::MapInterface<ClientSink, ITranslationSink>(IID_ITranslationSink),
        platform::MapInterface<ClientSink, ITranslationSink>(platform::IID_IDispatch),
    };
    return map;
  }

  platform::HRESULT WriteCharacters(platform::BSTR data) override {
    std::lock_guard<std::mutex> hold(lock_);
    text_ += platform::BstrToString(data);
    return platform::S_OK;
  }

  std::u16string Text() {
    std::lock_guard<std::mutex> hold(lock_);
    return text_;
  }

private:
  std::mutex lock_;
  std::u16string text_;
};

// Asks for a note at every sentence end and records the notes and Done.
class ClientProgress final
    : public platform::ComObject<ClientProgress,
                                 platform::DualInterfaceImpl<ISimpleTranslationProgress>> {
public:
  static std::span<const platform::InterfaceMapEntry<ClientProgress>> InterfaceMap() {
    static constexpr platform::InterfaceMapEntry<ClientProgress> map[] = {
        platform::MapInterface<ClientProgress, ISimpleTranslationProgress>(
            IID_ISimpleTranslationProgress),
        platform::MapInterface<ClientProgress, ISimpleTranslationProgress>(platform::IID_IDispatch),
    };
    return map;
  }

  platform::HRESULT get_NotificationFrequency(float* value) override {
    *value = 0.0f;
    return platform::S_OK;
  }
  platform::HRESULT NoteBytesProcessed(int32_t characters) override {
    std::lock_guard<std::mutex> hold(lock_);
    notes_.push_back(characters);
    return platform::S_OK;
  }
  platform::HRESULT Done(int32_t terminatedNormally) override {
    std::lock_guard<std::mutex> hold(lock_);
    done_ = true;
    terminatedNormally_ = terminatedNormally;
    changed_.notify_all();
    return platform::S_OK;
  }

  // Waits (at most the limit) for Done.
  bool WaitForDone(std::chrono::milliseconds limit = std::chrono::minutes(2)) {
    std::unique_lock<std::mutex> hold(lock_);
    return changed_.wait_for(hold, limit, [&] { return done_; });
  }
  std::vector<int32_t> Notes() {
    std::lock_guard<std::mutex> hold(lock_);
    return notes_;
  }

private:
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<int32_t> notes_;
  bool done_ = false;
  int32_t terminatedNormally_ = 0;
};

class ClientErrors final
    : public platform::ComObject<ClientErrors, platform::DualInterfaceImpl<ITranslationError>> {
public:
  static std::span<const platform::InterfaceMapEntry<ClientErrors>> InterfaceMap() {
    static constexpr platform::InterfaceMapEntry<ClientErrors> map[] = {
        platform::MapInterface<ClientErrors, ITranslationError>(IID_ITranslationError),
        platform::MapInterface<ClientErrors, ITranslationError>(platform::IID_IDispatch),
    };
    return map;
  }

  platform::HRESULT LogError(int32_t severity, int32_t code, platform::VARIANT, platform::VARIANT,
                             platform::VARIANT, platform::VARIANT,
                             platform::BSTR summary) override {
    std::lock_guard<std::mutex> hold(lock_);
    reports_.push_back({severity, code, platform::BstrToString(summary)});
    return platform::S_OK;
  }

  struct Report {
    int32_t severity;
    int32_t code;
    std::u16string summary;
  };
  std::vector<Report> Reports() {
    std::lock_guard<std::mutex> hold(lock_);
    return reports_;
  }

private:
  std::mutex lock_;
  std::vector<Report> reports_;
};

// The lookup callback: browsing callbacks are not in the engine's type library, so its IDispatch
// answers no late-bound calls.
class ClientLookupResults final
    : public platform::ComObject<ClientLookupResults, IDictionaryBrowsingLookupResultCallback> {
public:
  static std::span<const platform::InterfaceMapEntry<ClientLookupResults>> InterfaceMap() {
    static constexpr platform::InterfaceMapEntry<ClientLookupResults> map[] = {
        platform::MapInterface<ClientLookupResults, IDictionaryBrowsingLookupResultCallback>(
            IID_IDictionaryBrowsingLookupResultCallback),
        platform::MapInterface<ClientLookupResults, IDictionaryBrowsingLookupResultCallback>(
            platform::IID_IDispatch),
    };
    return map;
  }

  platform::HRESULT LookupResult(platform::IDispatch* entry) override {
    std::lock_guard<std::mutex> hold(lock_);
    if (entry == nullptr) {
      ++ends_;
      changed_.notify_all();
    } else {
      entries_.emplace_back(entry);
    }
    return platform::S_OK;
  }

  platform::HRESULT GetTypeInfoCount(uint32_t* count) override {
    *count = 0;
    return platform::S_OK;
  }
  platform::HRESULT GetTypeInfo(uint32_t, platform::LCID, platform::ITypeInfo**) override {
    return platform::E_NOTIMPL;
  }
  platform::HRESULT GetIDsOfNames(const platform::IID&, char16_t**, uint32_t, platform::LCID,
                                  platform::DISPID*) override {
    return platform::DISP_E_UNKNOWNNAME;
  }
  platform::HRESULT Invoke(platform::DISPID, const platform::IID&, platform::LCID, uint16_t,
                           platform::DISPPARAMS*, platform::VARIANT*, platform::EXCEPINFO*,
                           uint32_t*) override {
    return platform::DISP_E_MEMBERNOTFOUND;
  }

  // Waits (at most a minute) for the end of one pass.
  bool WaitForTheEnd() {
    std::unique_lock<std::mutex> hold(lock_);
    return changed_.wait_for(hold, std::chrono::minutes(1), [&] { return ends_ > 0; });
  }
  // The entries received so far, which the callback lets go of.
  std::vector<platform::ComPtr<platform::IDispatch>> TakeEntries() {
    std::lock_guard<std::mutex> hold(lock_);
    return std::move(entries_);
  }

private:
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<platform::ComPtr<platform::IDispatch>> entries_;
  int ends_ = 0;
};
