// The client's sources of text to translate: plain chunks, or whole sentences with optional
// part-of-speech settings.
#pragma once

#include <type_traits>

#include "platform/Bstr.h"
#include "platform/Com.h"
#include "platform/DispatchTable.h"
#include "platform/Variant.h"

inline constexpr platform::IID IID_ITranslationSource =
    platform::MakeGuid("D415E775-7AFF-474B-B1AE-6E385B40B1F3");
inline constexpr platform::IID IID_IPOSSettingTranslationSource =
    platform::MakeGuid("D415E751-7AFF-474B-B1AE-6E385B40B1F3");

// Implemented by clients.
struct ITranslationSource : platform::IDispatch {
  // The next chunk of source text; an empty one is the end.
  virtual platform::HRESULT ReadCharacters(platform::BSTR* data) = 0;

 protected:
  ~ITranslationSource() = default;
};

// Usable where an ITranslationSource is, with the text already cut into sentences.
struct IPOSSettingTranslationSource : platform::IDispatch {
  virtual platform::HRESULT ReadSentence(platform::BSTR* data,
                                         platform::VARIANT* posSettingsArray_Start,
                                         platform::VARIANT* posSettingsArray_Length,
                                         platform::VARIANT* posSettingsArray_POS) = 0;

 protected:
  ~IPOSSettingTranslationSource() = default;
};

inline const platform::IID& InterfaceIdOf(std::type_identity<ITranslationSource>) {
  return IID_ITranslationSource;
}
inline const platform::IID& InterfaceIdOf(std::type_identity<IPOSSettingTranslationSource>) {
  return IID_IPOSSettingTranslationSource;
}

const platform::DispatchTable& DispatchTableOf(std::type_identity<ITranslationSource>);
const platform::DispatchTable& DispatchTableOf(std::type_identity<IPOSSettingTranslationSource>);
