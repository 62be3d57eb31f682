// The callback that browsing clients implement to hear every change of a dictionary. The type
// library names it only in help text; the engine calls it through its virtual table.
#pragma once

#include "platform/Bstr.h"
#include "platform/Com.h"
#include "platform/DispatchTable.h"

#include <type_traits>

inline constexpr platform::IID IID_IDictionaryChangeWatcher =
    platform::MakeGuid("D415E735-7AFF-474B-B1AE-6E385B40B1F3");

// Dual: its one method follows IUnknown and IDispatch. The entries are the changed entry as it
// was and as it is (either may be null; both are for a reset of all learning).
struct IDictionaryChangeWatcher : platform::IDispatch {
  virtual platform::HRESULT DictionaryChanged(platform::BSTR dictionaryName,
                                              platform::IDispatch* oldEntry,
                                              platform::IDispatch* newEntry) = 0;

protected:
  ~IDictionaryChangeWatcher() = default;
};

inline const platform::IID& InterfaceIdOf(std::type_identity<IDictionaryChangeWatcher>) {
  return IID_IDictionaryChangeWatcher;
}

// How the callback's calls cross between processes (browsing/CallbackRemotingTables.cpp).
const platform::DispatchTable& RemotingTableOf(std::type_identity<IDictionaryChangeWatcher>);
