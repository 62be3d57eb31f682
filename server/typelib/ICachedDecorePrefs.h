// How the engine reaches the decoded settings and open dictionaries that a preferences object
// keeps for running jobs.
#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/Com.h"

class DecorePrefsCache;

inline constexpr platform::IID IID_ICachedDecorePrefs =
    platform::MakeGuid("D415E71D-7AFF-474B-B1AE-6E385B40B1F3");

// In-process only; not a dual interface.
struct ICachedDecorePrefs : platform::IUnknown {
  // The preferences object's cache, built on first use. Failures are reported to errorInterface
  // and answered with E_ERROR_ALREADY_REPORTED. The cache's address is handed out whole: a
  // 32-bit integer cannot hold it on a 64-bit system.
  virtual platform::HRESULT GetCachedDecorePrefs(platform::IUnknown* errorInterface,
                                                 DecorePrefsCache** pDecorePrefs,
                                                 int32_t allowNoSD) = 0;

 protected:
  ~ICachedDecorePrefs() = default;
};

inline const platform::IID& InterfaceIdOf(std::type_identity<ICachedDecorePrefs>) {
  return IID_ICachedDecorePrefs;
}
