// The part-of-speech names a client may set on source text, and their adjustment to what the
// language allows.
#pragma once

#include <type_traits>

#include "platform/Bstr.h"
#include "platform/Com.h"
#include "platform/DispatchTable.h"
#include "platform/Variant.h"

inline constexpr platform::IID IID_IPOSSettingRegistry =
    platform::MakeGuid("D415E750-7AFF-474B-B1AE-6E385B40B1F3");

struct IPOSSettingRegistry : platform::IDispatch {
  // The gross part-of-speech names (an array of strings) a POS-setting source may use.
  virtual platform::HRESULT GetSettablePOSNames(platform::VARIANT* posNames) = 0;
  // Expands or revises the settings in place, for instance to word boundaries.
  virtual platform::HRESULT AdjustPOSes(platform::BSTR sentenceText,
                                        platform::VARIANT* posSettingsArray_Start,
                                        platform::VARIANT* posSettingsArray_Length,
                                        platform::VARIANT* posSettingsArray_POS) = 0;

 protected:
  ~IPOSSettingRegistry() = default;
};

inline const platform::IID& InterfaceIdOf(std::type_identity<IPOSSettingRegistry>) {
  return IID_IPOSSettingRegistry;
}
const platform::DispatchTable& DispatchTableOf(std::type_identity<IPOSSettingRegistry>);
