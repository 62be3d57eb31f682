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
  // Builds the preferences object's cache when there is none. Failures are reported to
  // errorInterface and answered with E_ERROR_ALREADY_REPORTED. No address is handed out: the
  // engine's objects set *pDecorePrefs to null and reach their cache as a counted reference.
  virtual platform::HRESULT GetCachedDecorePrefs(platform::IUnknown* errorInterface,
                                                 DecorePrefsCache** pDecorePrefs,
                                                 int32_t allowNoSD) = 0;

 protected:
  ~ICachedDecorePrefs() = default;
};

inline const platform::IID& InterfaceIdOf(std::type_identity<ICachedDecorePrefs>) {
  return IID_ICachedDecorePrefs;
}
