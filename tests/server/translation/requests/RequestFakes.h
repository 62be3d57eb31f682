// Fakes for the request tests: a client's source that hands out given chunks, and an engine that
// holds a real preferences object whose dictionary set is a given list.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/FakeDispatchObject.h"
#include "support/ScopedDictionaryOpeners.h"

#include "core/model/Dictionary_EX.h"
#include "platform/Bstr.h"
#include "platform/ComPtr.h"
#include "server/engine/TranslationPreferences.h"
#include "server/preferences/DecorePrefsCache.h"
#include "server/translation/EngineRequestContext.h"
#include "server/typelib/ITranslationSource.h"

// Hands out its chunks in order, then empty strings. A chunk may hold NULs.
class FakeTranslationSource final
    : public FakeDispatchObject<FakeTranslationSource, ITranslationSource> {
 public:
  explicit FakeTranslationSource(std::vector<std::u16string> chunks, bool isSource = true)
      : chunks_(std::move(chunks)), isSource_(isSource) {}

  int reads = 0;
  // Answered by the read after the given number of chunks.
  size_t failAfter = SIZE_MAX;
  platform::HRESULT failure = platform::S_OK;
  // Called at each read, before the chunk is handed out.
  std::function<void()> onRead;

  platform::HRESULT QueryInterface(const platform::IID& iid, void** object) override {
    if (object == nullptr) return platform::E_POINTER;
    *object = nullptr;
    if (iid == platform::IID_IUnknown || iid == platform::IID_IDispatch ||
        (isSource_ && iid == IID_ITranslationSource)) {
      *object = static_cast<ITranslationSource*>(this);
      AddRef();
      return platform::S_OK;
    }
    return platform::E_NOINTERFACE;
  }

  platform::HRESULT ReadCharacters(platform::BSTR* data) override {
    *data = nullptr;
    if (onRead) onRead();
    const size_t index = static_cast<size_t>(reads++);
    if (index == failAfter) return failure;
    if (index >= chunks_.size()) return platform::S_OK;
    *data = platform::SysAllocStringLen(chunks_[index].data(),
                                        static_cast<uint32_t>(chunks_[index].size()));
    return platform::S_OK;
  }

  platform::IDispatch* AsDispatch() { return static_cast<ITranslationSource*>(this); }

 private:
  ~FakeTranslationSource() = default;
  friend FakeDispatchObject;

  std::vector<std::u16string> chunks_;
  bool isSource_;
};

inline platform::ComPtr<FakeTranslationSource> MakeSource(std::vector<std::u16string> chunks,
                                                          bool isSource = true) {
  return platform::ComPtr<FakeTranslationSource>::Adopt(
      new FakeTranslationSource(std::move(chunks), isSource));
}

// An engine whose preferences object is made on the first EnsurePreferences, as the engine
// object makes its defaults. Every preferences object of the test opens dictionaries as the
// given list, in place of the files the preferences name.
class FakeEngine final : public EngineRequestContext {
 public:
  explicit FakeEngine(std::vector<Dictionary_EX> dictionaries = {})
      : openers_(DictionaryOpeners{
            [dictionaries](DecorePrefsCache& cache, platform::IUnknown*, platform::IDispatch*) {
              cache.dictionarySet.dictionaries = dictionaries;
            },
            {}}) {}

  int ensures = 0;
  platform::ComPtr<platform::IDispatch> errorInterface;

  void EnsurePreferences(platform::IDispatch*) override {
    ++ensures;
    if (!preferences_) TranslationPreferences::Create(preferences_.Receive());
  }
  platform::ComPtr<platform::IDispatch> Preferences() override { return preferences_; }
  platform::ComPtr<platform::IDispatch> ErrorInterface() override { return errorInterface; }

  // Makes the preferences object if need be and sets one preference.
  void Put(std::u16string_view tag, std::u16string_view value) {
    if (!preferences_) TranslationPreferences::Create(preferences_.Receive());
    platform::ComPtr<ITranslationPreferences2> preferences;
    platform::QueryInterfaceInto(preferences_.Get(), IID_ITranslationPreferences2, preferences);
    const platform::ScopedBstr tagText(tag);
    const platform::ScopedBstr valueText(value);
    preferences->put_Preference(tagText.Get(), valueText.Get());
  }

 private:
  ScopedDictionaryOpeners openers_;
  platform::ComPtr<platform::IDispatch> preferences_;
};
