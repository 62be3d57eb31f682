// The process-wide table of open user-dictionary files as a COM interface.
#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/Bstr.h"
#include "platform/Com.h"
#include "platform/DispatchTable.h"

inline constexpr platform::IID IID_IFileROT =
    platform::MakeGuid("D415E73E-7AFF-474B-B1AE-6E385B40B1F3");

struct IFileROT : platform::IDispatch {
  // The object that has the file open, loaded now when nobody has; flags as IPersistFile::Load
  // takes them (STGM_CREATE makes a new file).
  virtual platform::HRESULT OpenFile(platform::BSTR path, int32_t flags,
                                     platform::IUnknown** object) = 0;

protected:
  ~IFileROT() = default;
};

const platform::DispatchTable& DispatchTableOf(std::type_identity<IFileROT>);
