// Where a client gets a dictionary-browsing object for a set of preferences.
#pragma once

#include <type_traits>

#include "platform/Com.h"
#include "platform/DispatchTable.h"

inline constexpr platform::IID IID_IDictionaryBrowsingFinder =
    platform::MakeGuid("D415E732-7AFF-474B-B1AE-6E385B40B1F3");

struct IDictionaryBrowsingFinder : platform::IDispatch {
  // A new browsing object over the preferences on every call.
  virtual platform::HRESULT GetDictionaryBrowsingInterface(
      platform::IDispatch* translationPreferneces, platform::IDispatch** result) = 0;

 protected:
  ~IDictionaryBrowsingFinder() = default;
};

inline const platform::IID& InterfaceIdOf(std::type_identity<IDictionaryBrowsingFinder>) {
  return IID_IDictionaryBrowsingFinder;
}
const platform::DispatchTable& DispatchTableOf(std::type_identity<IDictionaryBrowsingFinder>);
