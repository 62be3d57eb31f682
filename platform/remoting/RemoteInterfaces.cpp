// The registry of interfaces that cross between processes, with the virtual tables of their
// generic proxies.
#include "platform/remoting/RemoteInterfaces.h"

#include "platform/remoting/ProxyEntries.h"

#include <map>
#include <memory>
#include <mutex>

namespace platform::remoting {

namespace {

// Builds interface descriptions and keeps them in one process-wide registry, keyed by interface
// id. For a dispatch table, registration first gathers the rows by slot, then fills an array with
// the fixed entries, lays the members' entries over it and hands the finished description to the
// registry. It must be complete by then, since lookups give out const pointers to the stored copy.
// The built-in interfaces are added when the registry is first used.
template <typename Function>
const void* Entry(Function function) {
  return reinterpret_cast<const void*>(function);
}

// Compares field by field to give the map a strict order; equal ids are less in neither direction
// and so count as one key.
struct GuidOrder {
  bool operator()(const GUID& a, const GUID& b) const {
    if (a.Data1 != b.Data1) return a.Data1 < b.Data1;
    if (a.Data2 != b.Data2) return a.Data2 < b.Data2;
    if (a.Data3 != b.Data3) return a.Data3 < b.Data3;
    for (int i = 0; i < 8; ++i) {
      if (a.Data4[i] != b.Data4[i]) return a.Data4[i] < b.Data4[i];
    }
    return false;
  }
};

// The fixed part of a proxy's table: IUnknown, and IDispatch for dispatch-based interfaces.
void FillFixedSlots(RemoteInterface& description, const std::type_info& type, std::size_t slots) {
  // Two header words precede slot 0, so 3 slots take 5 elements. Filling them all first means a
  // slot without a row answers E_NOTIMPL instead of jumping through a null pointer.
  description.virtualTable.assign(slots + 2, Entry(&ProxyNotRemotable));
  description.virtualTable[0] = nullptr;  // the proxy is the whole object
  description.virtualTable[1] = &type;
  const void** table = description.virtualTable.data() + 2;
  table[0] = Entry(&ProxyQueryInterface);
  table[1] = Entry(&ProxyAddRef);
  table[2] = Entry(&ProxyRelease);
  if (description.dispatchBased) {
    table[3] = Entry(&ProxyGetTypeInfoCount);
    table[4] = Entry(&ProxyGetTypeInfo);
    table[5] = Entry(&ProxyGetIDsOfNames);
    table[6] = Entry(&ProxyInvoke);
  }
}

class Registry {
public:
  Registry() {
    RemoteInterface unknown;
    unknown.iid = IID_IUnknown;
    unknown.name = "IUnknown";
    FillFixedSlots(unknown, typeid(IUnknown), 3);
    Add(std::move(unknown));
    RemoteInterface dispatch;
    dispatch.iid = IID_IDispatch;
    dispatch.name = "IDispatch";
    dispatch.dispatchBased = true;
    FillFixedSlots(dispatch, typeid(IDispatch), 7);
    Add(std::move(dispatch));
    Add(ClassFactoryRemoteInterface());
    Add(PersistStreamRemoteInterface());
  }

  void Add(RemoteInterface description) {
    std::lock_guard<std::mutex> hold(lock_);
    // The first description of an id wins, which also keeps the built-in ones from being replaced.
    // Replacing one would free a description that proxies still point to.
    if (byId_.count(description.iid) != 0) return;
    const IID iid = description.iid;
    byId_.emplace(iid, std::make_unique<RemoteInterface>(std::move(description)));
  }

  const RemoteInterface* Find(const IID& iid) {
    std::lock_guard<std::mutex> hold(lock_);
    const auto found = byId_.find(iid);
    return found == byId_.end() ? nullptr : found->second.get();
  }

private:
  std::mutex lock_;
  // Descriptions are never removed, so pointers to them stay valid.
  std::map<IID, std::unique_ptr<RemoteInterface>, GuidOrder> byId_;
};

// Never deleted, so lookups made while static objects are being destroyed still find it.
Registry& TheRegistry() {
  static Registry* registry = new Registry;
  return *registry;
}

}  // namespace

void RegisterRemoteInterface(const DispatchTable& table, const std::type_info& type) {
  RemoteInterface description;
  description.iid = *table.iid;
  description.name = std::string(table.interfaceName);
  description.dispatchBased = true;
  // The description keeps pointers to the table and its rows, so these must live as long as the
  // registry does.
  description.table = &table;
  std::size_t slots = 7;
  // Walks from the most derived table to its bases; as the first row found for a slot is kept, a
  // derived row takes precedence over a base row.
  for (const DispatchTable* at = &table; at != nullptr; at = at->base) {
    for (const DispatchMember& member : at->members) {
      if (member.slot == nullptr || member.proxyEntry == nullptr) continue;
      const uint32_t slot = member.slot();
      if (slot < 7) continue;  // IUnknown and IDispatch are the proxy's own
      if (description.bySlot.size() <= slot) description.bySlot.resize(slot + 1, nullptr);
      if (description.bySlot[slot] == nullptr) description.bySlot[slot] = &member;
      // A highest slot of 9 gives 10 slots, hence 12 array elements with that member at index 11.
      if (slot + 1 > slots) slots = slot + 1;
    }
  }
  FillFixedSlots(description, type, slots);
  // Has to follow FillFixedSlots, whose assign would wipe these entries.
  for (std::size_t slot = 7; slot < description.bySlot.size(); ++slot) {
    if (const DispatchMember* member = description.bySlot[slot]) {
      description.virtualTable[slot + 2] = Entry(member->proxyEntry());
    }
  }
  TheRegistry().Add(std::move(description));
}

// No virtual table is built here: ProxyManager::Interface reads it only when makeProxy is null.
void RegisterHandWrittenInterface(RemoteInterface description) {
  TheRegistry().Add(std::move(description));
}

const RemoteInterface* FindRemoteInterface(const IID& iid) { return TheRegistry().Find(iid); }

}  // namespace platform::remoting
