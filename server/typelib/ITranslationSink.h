// The client's places to write a translation: plain text, or text with the dictionary sources
// of its words.
#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/Bstr.h"
#include "platform/Com.h"
#include "platform/DispatchTable.h"
#include "platform/Variant.h"

inline constexpr platform::IID IID_ITranslationSink =
    platform::MakeGuid("D415E774-7AFF-474B-B1AE-6E385B40B1F3");
// Not described in the type library: a client offers it by answering its id.
inline constexpr platform::IID IID_IFancyTranslationSink =
    platform::MakeGuid("D415E73C-7AFF-474B-B1AE-6E385B40B1F3");

// Implemented by clients.
struct ITranslationSink : platform::IDispatch {
  virtual platform::HRESULT WriteCharacters(platform::BSTR data) = 0;

 protected:
  ~ITranslationSink() = default;
};

// Implemented by clients and called only through its virtual table, so it has no dispatch
// table. Each array is a one-dimensional VT_UI4 array.
struct IFancyTranslationSink : platform::IDispatch {
  virtual platform::HRESULT FancyWriteCharacters(
      platform::VARIANT sharedWordEntryArray_DictID,
      platform::VARIANT sharedWordEntryArray_DictWordLen, platform::VARIANT srcWordsArray_Start,
      platform::VARIANT srcWordsArray_Length, platform::VARIANT srcWordsArray_PartOfSpeech,
      platform::VARIANT srcWordsArray_WhichSharedWordEntry, platform::VARIANT trgWordsArray_Start,
      platform::VARIANT trgWordsArray_Length, platform::VARIANT trgWordsArray_PartOfSpeech,
      platform::VARIANT trgWordsArray_WhichSharedWordEntry, uint32_t srcSentenceLength,
      platform::BSTR translation) = 0;

 protected:
  ~IFancyTranslationSink() = default;
};

inline const platform::IID& InterfaceIdOf(std::type_identity<ITranslationSink>) {
  return IID_ITranslationSink;
}
inline const platform::IID& InterfaceIdOf(std::type_identity<IFancyTranslationSink>) {
  return IID_IFancyTranslationSink;
}

const platform::DispatchTable& DispatchTableOf(std::type_identity<ITranslationSink>);
// How IFancyTranslationSink's calls cross between processes. Its objects answer no late-bound
// calls, so this is no dispatch table of theirs.
const platform::DispatchTable& RemotingTableOf(std::type_identity<IFancyTranslationSink>);
