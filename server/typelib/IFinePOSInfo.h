// Printable high-level names of the fine parts of speech that sinks and alternates report.
#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/Bstr.h"
#include "platform/Com.h"
#include "platform/DispatchTable.h"

inline constexpr platform::IID IID_IFinePOSInfo =
    platform::MakeGuid("D415E73F-7AFF-474B-B1AE-6E385B40B1F3");

struct IFinePOSInfo : platform::IDispatch {
  // Many fine ids share one name; names are English, to be localised by the caller.
  virtual platform::HRESULT GetHighLevelPOSName(uint32_t fineSrcPosID, platform::BSTR* name) = 0;

 protected:
  ~IFinePOSInfo() = default;
};

inline const platform::IID& InterfaceIdOf(std::type_identity<IFinePOSInfo>) {
  return IID_IFinePOSInfo;
}
const platform::DispatchTable& DispatchTableOf(std::type_identity<IFinePOSInfo>);
