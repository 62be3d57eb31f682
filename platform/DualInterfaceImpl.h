// The IDispatch side of one dual interface, answered from that interface's dispatch table.
#pragma once

#include "platform/DispatchTable.h"

#include <type_traits>

namespace platform {

// Interface's table is found through DispatchTableOf(std::type_identity<Interface>), declared
// beside the interface. An object that implements several dual interfaces derives from one
// DualInterfaceImpl per interface, so each interface keeps its own names and dispatch ids even
// where two interfaces reuse an id.
template <class Interface>
class DualInterfaceImpl : public Interface {
public:
  HRESULT GetTypeInfoCount(uint32_t* count) override { return DispatchGetTypeInfoCount(count); }
  HRESULT GetTypeInfo(uint32_t index, LCID, ITypeInfo** typeInfo) override {
    return DispatchGetTypeInfo(Table(), index, typeInfo);
  }
  HRESULT GetIDsOfNames(const IID& iid, char16_t** names, uint32_t count, LCID,
                        DISPID* ids) override {
    return DispatchGetIDsOfNames(Table(), iid, names, count, ids);
  }
  HRESULT Invoke(DISPID member, const IID& iid, LCID, uint16_t flags, DISPPARAMS* parameters,
                 VARIANT* result, EXCEPINFO* exception, uint32_t* argumentError) override {
    IDispatch* self = static_cast<Interface*>(this);
    return DispatchInvoke(Table(), self, member, iid, flags, parameters, result, exception,
                          argumentError);
  }

protected:
  DualInterfaceImpl() = default;
  ~DualInterfaceImpl() = default;

private:
  static const DispatchTable& Table() { return DispatchTableOf(std::type_identity<Interface>()); }
};

}  // namespace platform
