// The client's progress callback of long operations (translation, export, import, validation).
#pragma once

#include "platform/Com.h"
#include "platform/DispatchTable.h"

#include <cstdint>
#include <type_traits>

// Lets a long operation call back into the client: it can ask how often to notify, report amounts
// processed and signal the end, with a flag telling a normal finish from another.
inline constexpr platform::IID IID_ISimpleTranslationProgress =
    platform::MakeGuid("D415E761-7AFF-474B-B1AE-6E385B40B1F3");

struct ISimpleTranslationProgress : platform::IDispatch {
  virtual platform::HRESULT get_NotificationFrequency(float* pVal) = 0;
  virtual platform::HRESULT NoteBytesProcessed(int32_t nCharacters) = 0;
  virtual platform::HRESULT Done(int32_t terminatedNormally) = 0;

protected:
  // Non-virtual, so it adds no vtable slot after Done.
  ~ISimpleTranslationProgress() = default;
};

inline const platform::IID& InterfaceIdOf(std::type_identity<ISimpleTranslationProgress>) {
  return IID_ISimpleTranslationProgress;
}
const platform::DispatchTable& DispatchTableOf(std::type_identity<ISimpleTranslationProgress>);
