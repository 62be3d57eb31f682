// The interfaces that can cross between processes, by interface id. A dual interface is
// described by its dispatch table: every row knows its slot, its parameters' types and
// directions, the proxy entry for its slot and the call a stub makes, so one generic proxy and
// one generic stub serve all of them. A few interfaces that no table describes (the class
// factory) have a proxy and stub written by hand. IUnknown and IDispatch are always known.
#pragma once

#include "platform/Com.h"
#include "platform/DispatchTable.h"
#include "platform/remoting/ValueWire.h"
#include "platform/remoting/WireFormat.h"

#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace platform::remoting {

class Connection;
class ProxyManager;

struct RemoteInterface {
  IID iid;
  std::string name;
  // Slots 3 to 6 are those of IDispatch.
  bool dispatchBased = false;
  // Generic interfaces: the table (its base tables included) and its rows by slot.
  const DispatchTable* table = nullptr;
  std::vector<const DispatchMember*> bySlot;
  // The proxy's virtual table, laid out as the compiler lays one out: the offset to the whole
  // object and the type information come before the entry the object points at.
  std::vector<const void*> virtualTable;
  const void* const* VirtualTable() const { return virtualTable.data() + 2; }

  // Hand-written interfaces: a proxy whose IUnknown methods go to the manager, its disposal, and
  // the stub that carries out call member on target, reading its arguments from in and writing
  // what follows the result into out. *damaged is set for arguments that do not read.
  IUnknown* (*makeProxy)(ProxyManager& manager) = nullptr;
  void (*destroyProxy)(IUnknown* proxy) = nullptr;
  HRESULT (*stub)(Connection& connection, IUnknown* target, uint32_t member, WireReader& in,
                  WireWriter& out, InterfaceWire& interfaces, bool* damaged) = nullptr;
};

// Makes the interface of table (and the tables it derives from) cross between processes. type
// is the interface's C++ type, named by the proxy's virtual table. A second registration of an id
// is ignored.
void RegisterRemoteInterface(const DispatchTable& table, const std::type_info& type);
template <class Interface>
void RegisterRemoteInterface(const DispatchTable& table) {
  RegisterRemoteInterface(table, typeid(Interface));
}
void RegisterHandWrittenInterface(RemoteInterface description);

// Null when the interface cannot cross.
const RemoteInterface* FindRemoteInterface(const IID& iid);

}  // namespace platform::remoting
