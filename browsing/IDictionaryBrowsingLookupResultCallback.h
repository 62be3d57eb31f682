// The callback that browsing clients implement to receive lookup results. The type library
// names it only in help text; the engine calls it through its virtual table.
#pragma once

#include "platform/Com.h"
#include "platform/DispatchTable.h"

#include <type_traits>

inline constexpr platform::IID IID_IDictionaryBrowsingLookupResultCallback =
    platform::MakeGuid("D415E733-7AFF-474B-B1AE-6E385B40B1F3");

// Dual: its one method follows IUnknown and IDispatch. A null entry ends the results of a pass.
struct IDictionaryBrowsingLookupResultCallback : platform::IDispatch {
  virtual platform::HRESULT LookupResult(platform::IDispatch* entry) = 0;

protected:
  ~IDictionaryBrowsingLookupResultCallback() = default;
};

inline const platform::IID& InterfaceIdOf(std::type_identity<IDictionaryBrowsingLookupResultCallback>) {
  return IID_IDictionaryBrowsingLookupResultCallback;
}

// How the callback's calls cross between processes (browsing/CallbackRemotingTables.cpp).
const platform::DispatchTable& RemotingTableOf(std::type_identity<IDictionaryBrowsingLookupResultCallback>);
