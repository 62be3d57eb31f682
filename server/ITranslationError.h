// The client's error sink, to which the engine reports failures and warnings.
#pragma once

#include "platform/Bstr.h"
#include "platform/Com.h"
#include "platform/DispatchTable.h"
#include "platform/Variant.h"

#include <cstdint>
#include <type_traits>

inline constexpr platform::IID IID_ITranslationError =
    platform::MakeGuid("D415E771-7AFF-474B-B1AE-6E385B40B1F3");

// Implemented by clients. The engine relies only on the HRESULT of LogError; the arguments are
// the caller's and must not be freed by the sink.
struct ITranslationError : platform::IDispatch {
  virtual platform::HRESULT LogError(int32_t severityCode, int32_t errorCode,
                                     platform::VARIANT arg1, platform::VARIANT arg2,
                                     platform::VARIANT arg3, platform::VARIANT arg4,
                                     platform::BSTR messageSummary) = 0;

protected:
  ~ITranslationError() = default;
};

inline const platform::IID& InterfaceIdOf(std::type_identity<ITranslationError>) {
  return IID_ITranslationError;
}
const platform::DispatchTable& DispatchTableOf(std::type_identity<ITranslationError>);
