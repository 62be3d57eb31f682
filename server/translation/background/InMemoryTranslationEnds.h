// The in-memory client objects of a synchronous translation: a source that delivers one string,
// a sink that collects the Spanish text, and a progress object that wakes the waiting caller.
// They do not keep the server running.
#pragma once

#include <span>
#include <string>

#include "platform/ComObject.h"
#include "platform/threads/Handle.h"
#include "server/ISimpleTranslationProgress.h"
#include "server/My_IDispatchImpl.h"
#include "server/typelib/ITranslationSource.h"
#include "server/typelib/ITranslationSink.h"

// Delivers its whole text on the first read and empty strings after it (the end of input).
class MemoryTranslationSource final
    : public platform::ComObject<MemoryTranslationSource, My_IDispatchImpl<ITranslationSource>> {
public:
  // The text up to its first NUL; null gives an empty text.
  explicit MemoryTranslationSource(platform::BSTR sourceText);

  static std::span<const platform::InterfaceMapEntry<MemoryTranslationSource>> InterfaceMap();

  // STG_E_INVALIDPOINTER for a null data.
  platform::HRESULT ReadCharacters(platform::BSTR* data) override;

private:
  std::u16string text_;
};

// Appends everything written to it. Written by the worker only, read by the caller only after
// the worker has said it is done.
class MemoryTranslationSink final
    : public platform::ComObject<MemoryTranslationSink, My_IDispatchImpl<ITranslationSink>> {
public:
  static std::span<const platform::InterfaceMapEntry<MemoryTranslationSink>> InterfaceMap();

  // Appends data up to its first NUL.
  platform::HRESULT WriteCharacters(platform::BSTR data) override;

  const std::u16string& Text() const { return text_; }

private:
  std::u16string text_;
};

// Sets the caller's event when the job is done; asks for no progress notes.
class TranslationEngineProgress final
    : public platform::ComObject<TranslationEngineProgress,
                                 My_IDispatchImpl<ISimpleTranslationProgress>> {
public:
  // The event is not owned; null makes Done fail.
  explicit TranslationEngineProgress(platform::HANDLE event) : event_(event) {}

  static std::span<const platform::InterfaceMapEntry<TranslationEngineProgress>> InterfaceMap();

  // -1.0: never call NoteBytesProcessed.
  platform::HRESULT get_NotificationFrequency(float* pVal) override;
  platform::HRESULT NoteBytesProcessed(int32_t nCharacters) override;
  // E_INVALIDARG without an event.
  platform::HRESULT Done(int32_t terminatedNormally) override;

private:
  platform::HANDLE event_;
};
