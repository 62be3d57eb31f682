// How calls of the browsing callbacks that clients implement cross between processes. The
// callbacks are called through their virtual tables, never late-bound, so these tables only
// describe the members for the proxies and stubs.
#include "browsing/IDictionaryBrowsingLookupResultCallback.h"
#include "browsing/IDictionaryChangeWatcher.h"

#include "platform/DispatchMember.h"

using namespace platform;

namespace {

constexpr DispatchMember kLookupResult[] = {
    DispMethod<&IDictionaryBrowsingLookupResultCallback::LookupResult>("LookupResult", 1),
};

constexpr DispatchMember kChangeWatcher[] = {
    DispMethod<&IDictionaryChangeWatcher::DictionaryChanged>("DictionaryChanged", 1),
};

}  // namespace

const DispatchTable& RemotingTableOf(std::type_identity<IDictionaryBrowsingLookupResultCallback>) {
  static constexpr DispatchTable table{&IID_IDictionaryBrowsingLookupResultCallback,
                                       "IDictionaryBrowsingLookupResultCallback", kLookupResult,
                                       nullptr};
  return table;
}

const DispatchTable& RemotingTableOf(std::type_identity<IDictionaryChangeWatcher>) {
  static constexpr DispatchTable table{&IID_IDictionaryChangeWatcher, "IDictionaryChangeWatcher",
                                       kChangeWatcher, nullptr};
  return table;
}
