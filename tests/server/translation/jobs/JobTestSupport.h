// What the job and request tests share: an engine context over a real preferences object whose
// system dictionary lies in a temporary program directory, and an error object that records.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <thread>

#include "platform/Bstr.h"
#include "platform/ComPtr.h"
#include "platform/HResult.h"
#include "server/TranslationCoreLock.h"
#include "server/engine/TranslationPreferences.h"
#include "server/translation/EngineRequestContext.h"
#include "support/DictionarySetFiles.h"
#include "support/RecordingTranslationError.h"

// Creates its preferences object on the first EnsurePreferences, as the engine does.
class FakeEngineContext : public EngineRequestContext {
public:
  void EnsurePreferences(platform::IDispatch*) override {
    ++ensureCalls;
    if (!preferences) TranslationPreferences::Create(preferences.Receive());
  }
  platform::ComPtr<platform::IDispatch> Preferences() override { return preferences; }
  platform::ComPtr<platform::IDispatch> ErrorInterface() override {
    return platform::ComPtr<platform::IDispatch>(
        static_cast<ITranslationError*>(errors.Get()));
  }

  // Sets one preference on the object, creating it first.
  void Put(std::u16string_view tag, std::u16string_view value) {
    EnsurePreferences(nullptr);
    platform::ComPtr<ITranslationPreferences2> object;
    platform::QueryInterfaceInto(preferences.Get(), IID_ITranslationPreferences2, object);
    const platform::ScopedBstr tagText(tag);
    const platform::ScopedBstr valueText(value);
    object->put_Preference(tagText.Get(), valueText.Get());
  }

  platform::ComPtr<platform::IDispatch> preferences;
  platform::ComPtr<RecordingTranslationError> errors =
      platform::MakeComObject<RecordingTranslationError>();
  int ensureCalls = 0;
};

// Puts the build's core lexicon into the program directory of files as the system dictionary and
// names a system dictionary in the engine's preferences; false when the build has no core lexicon
// (the caller skips).
inline bool UseCoreLexicon(DictionarySetFiles& files, FakeEngineContext& engine) {
#ifdef ENGINE_CORE_DICTIONARY
  std::filesystem::copy_file(ENGINE_CORE_DICTIONARY, files.File("Quenbrook E to S Dictionary.sdes"),
                             std::filesystem::copy_options::overwrite_existing);
  engine.Put(u"Dictionary_0", u"x.sdes");
  return true;
#else
  (void)files;
  (void)engine;
  return false;
#endif
}

// Whether another thread could take the translation core lock right now.
inline bool CoreLockIsFree() {
  bool free = false;
  std::thread probe([&free] {
    free = TranslationCoreLock().TryEnter();
    if (free) TranslationCoreLock().Leave();
  });
  probe.join();
  return free;
}
