// Alternate translations of one sentence: the current version and the older one.
#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/Com.h"
#include "platform/DispatchTable.h"

inline constexpr platform::IID IID_IAlternateTranslation =
    platform::MakeGuid("D415E714-7AFF-474B-B1AE-6E385B40B1F3");
inline constexpr platform::IID IID_IAlternateTranslation2 =
    platform::MakeGuid("D415E715-7AFF-474B-B1AE-6E385B40B1F3");

// Reads one sentence from the source and writes each alternate to the sink. A selStart or
// selEnd of -1 (0xFFFFFFFF) is ignored; otherwise the two mark the region of interest.
struct IAlternateTranslation : platform::IDispatch {
  virtual platform::HRESULT GenerateAlternates(platform::IUnknown* translationSrc,
                                               platform::IUnknown* translationSink,
                                               uint32_t maxAlternates, uint32_t selStart,
                                               uint32_t selEnd,
                                               platform::IUnknown* errorInterface) = 0;

 protected:
  ~IAlternateTranslation() = default;
};

// As the older version, starting from translationContext unless it is null.
struct IAlternateTranslation2 : platform::IDispatch {
  virtual platform::HRESULT GenerateAlternates(platform::IDispatch* translationSrc,
                                               platform::IDispatch* translationSink,
                                               platform::IDispatch* translationContext,
                                               uint32_t maxAlternates, uint32_t selStart,
                                               uint32_t selEnd,
                                               platform::IDispatch* errorInterface) = 0;

 protected:
  ~IAlternateTranslation2() = default;
};

inline const platform::IID& InterfaceIdOf(std::type_identity<IAlternateTranslation>) {
  return IID_IAlternateTranslation;
}
inline const platform::IID& InterfaceIdOf(std::type_identity<IAlternateTranslation2>) {
  return IID_IAlternateTranslation2;
}

const platform::DispatchTable& DispatchTableOf(std::type_identity<IAlternateTranslation>);
const platform::DispatchTable& DispatchTableOf(std::type_identity<IAlternateTranslation2>);
