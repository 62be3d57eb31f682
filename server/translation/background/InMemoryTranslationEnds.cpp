// The in-memory client objects of a synchronous translation.
#include "server/translation/background/InMemoryTranslationEnds.h"

#include <array>

#include "platform/Bstr.h"
#include "platform/threads/Event.h"
#include "server/engine/ResultLadder.h"

using namespace platform;

namespace {

// The characters of a BSTR up to its first NUL.
std::u16string TextUpToNul(BSTR text) {
  // By COM convention a null BSTR stands for an empty string.
  if (text == nullptr) return {};
  std::u16string all = BstrToString(text);
  // A BSTR carries its length and may contain NULs. Since c_str() ends in one, the length found is
  // never above the size and the resize can only cut: "ab", NUL, "cd" goes from 5 characters to 2.
  all.resize(std::char_traits<char16_t>::length(all.c_str()));
  return all;
}

}  // namespace

MemoryTranslationSource::MemoryTranslationSource(BSTR sourceText) : text_(TextUpToNul(sourceText)) {}

std::span<const InterfaceMapEntry<MemoryTranslationSource>> MemoryTranslationSource::InterfaceMap() {
  using Self = MemoryTranslationSource;
  static constexpr std::array<InterfaceMapEntry<Self>, 2> map = {{
      MapInterface<Self, ITranslationSource>(IID_ITranslationSource),
      MapInterface<Self, ITranslationSource>(IID_IDispatch),
  }};
  return map;
}

HRESULT MemoryTranslationSource::ReadCharacters(BSTR* data) {
  return RunForResult([&]() -> HRESULT {
    if (data == nullptr) return STG_E_INVALIDPOINTER;
    *data = SysAllocStringLen(text_.data(), static_cast<uint32_t>(text_.size()));
    // Thrown before the text is cleared, so a read that fails for lack of memory can be repeated
    // without losing input.
    if (*data == nullptr) throw E_OUTOFMEMORY;
    // The next read then allocates a BSTR of length 0, which is not null and marks the end of
    // input.
    text_.clear();
    return S_OK;
  });
}

std::span<const InterfaceMapEntry<MemoryTranslationSink>> MemoryTranslationSink::InterfaceMap() {
  using Self = MemoryTranslationSink;
  static constexpr std::array<InterfaceMapEntry<Self>, 2> map = {{
      MapInterface<Self, ITranslationSink>(IID_ITranslationSink),
      MapInterface<Self, ITranslationSink>(IID_IDispatch),
  }};
  return map;
}

HRESULT MemoryTranslationSink::WriteCharacters(BSTR data) {
  // Pieces are joined with nothing between them, so any spacing must come from the writer. A
  // failed allocation leaves as an HRESULT, not as an exception.
  return RunForResult([&] { text_ += TextUpToNul(data); });
}

std::span<const InterfaceMapEntry<TranslationEngineProgress>>
TranslationEngineProgress::InterfaceMap() {
  using Self = TranslationEngineProgress;
  static constexpr std::array<InterfaceMapEntry<Self>, 2> map = {{
      MapInterface<Self, ISimpleTranslationProgress>(IID_ISimpleTranslationProgress),
      MapInterface<Self, ISimpleTranslationProgress>(IID_IDispatch),
  }};
  return map;
}

HRESULT TranslationEngineProgress::get_NotificationFrequency(float* pVal) {
  if (pVal == nullptr) return E_POINTER;
  *pVal = -1.0f;
  return S_OK;
}

HRESULT TranslationEngineProgress::NoteBytesProcessed(int32_t) { return S_OK; }

// The argument is ignored, as the worker passes 1 after a failed job too.
HRESULT TranslationEngineProgress::Done(int32_t) {
  if (event_ == nullptr) return E_INVALIDARG;
  // The worker gets here after its last write to the sink, and the event hands those writes over
  // to the waiting thread, so the sink's string needs no lock.
  SetEvent(event_);
  return S_OK;
}
