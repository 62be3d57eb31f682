// Whether an object supports a named feature.
#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/Bstr.h"
#include "platform/Com.h"
#include "platform/DispatchTable.h"

// Lets a client ask an object by name whether it has a feature, so that support can be tested at
// run time without a new interface for each one.
inline constexpr platform::IID IID_IFeaturesSupported =
    platform::MakeGuid("D415E73D-7AFF-474B-B1AE-6E385B40B1F3");

struct IFeaturesSupported : platform::IDispatch {
  // The answer comes back in supported, apart from the HRESULT, which reports on the call itself.
  virtual platform::HRESULT FeatureSupported(platform::BSTR featureName, int32_t* supported) = 0;

 protected:
  ~IFeaturesSupported() = default;
};

inline const platform::IID& InterfaceIdOf(std::type_identity<IFeaturesSupported>) {
  return IID_IFeaturesSupported;
}
const platform::DispatchTable& DispatchTableOf(std::type_identity<IFeaturesSupported>);
