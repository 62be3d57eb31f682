// Late binding from tables: each dual interface has one table of its members (name, dispatch id,
// kind and a typed call thunk) from which its IDispatch side answers.
#pragma once

#include "platform/Com.h"
#include "platform/DispParams.h"
#include "platform/Variant.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

namespace platform {

enum class DispatchKind : uint8_t { Method, PropertyGet, PropertyPut };

// Calls one member on the interface whose IDispatch part is self. Answers the failure of binding
// the arguments (count, types), or S_OK with the member's own result in *memberResult; on success
// of the member its result value, if any, is in *result (which may be null).
using DispatchThunk = HRESULT (*)(IDispatch* self, DISPPARAMS* parameters, VARIANT* result,
                                  uint32_t* argumentError, HRESULT* memberResult);

// How a parameter travels: read by the member, written by it, or both. Pointers to values are
// written only unless a row says otherwise.
inline constexpr uint8_t PARAMFLAG_FIN = 0x1;
inline constexpr uint8_t PARAMFLAG_FOUT = 0x2;
inline constexpr uint8_t PARAMFLAG_FRETVAL = 0x8;

struct DispatchMember {
  std::string_view name;
  DISPID id = DISPID_UNKNOWN;
  DispatchKind kind = DispatchKind::Method;
  DispatchThunk thunk = nullptr;

  // The member's parameters as automation types, in declaration order; a pointer parameter is
  // VT_BYREF with the type it points at (BSTR* is VT_BYREF | VT_BSTR).
  std::span<const VARTYPE> parameters;
  // The last parameter is the result (property gets and methods with a result).
  bool lastIsResult = false;
  // Bit i set: pointer parameter i is read as well as written.
  uint32_t inOutParameters = 0;
  // The member's virtual-table slot, and the two ends of a call made from another process
  // (platform/remoting/MemberRemoting.h). Null in rows made by hand.
  uint32_t (*slot)() = nullptr;
  // Answers the entry a proxy's virtual table holds for the member (stored without its type).
  void (*(*proxyEntry)())() = nullptr;
  HRESULT (*stubCall)(IUnknown* target, void* const* arguments) = nullptr;

  // The same row with the given parameters (counted from 0) marked as read and written.
  constexpr DispatchMember InOut(std::initializer_list<uint32_t> positions) const {
    DispatchMember marked = *this;
    for (const uint32_t position : positions) marked.inOutParameters |= 1u << position;
    return marked;
  }

  // PARAMFLAG_FIN, FOUT and FRETVAL bits of parameter i.
  uint8_t ParameterFlags(std::size_t i) const;
};

// The members an interface declares itself; those of the dual interface it derives from are in
// base (null when it derives from IDispatch directly).
struct DispatchTable {
  const IID* iid = nullptr;
  std::string_view interfaceName;
  std::span<const DispatchMember> members;
  const DispatchTable* base = nullptr;
};

// The member of that name, own members first, then the base's. Names compare without regard to
// ASCII letter case. Null when there is none.
const DispatchMember* FindDispatchMember(const DispatchTable& table, std::u16string_view name);
// The member with the id that the invoke flags can call: a property put for
// DISPATCH_PROPERTYPUT or DISPATCH_PROPERTYPUTREF, otherwise a method for DISPATCH_METHOD and a
// property get for DISPATCH_PROPERTYGET or DISPATCH_METHOD.
const DispatchMember* FindDispatchMember(const DispatchTable& table, DISPID id, uint16_t flags);

// The IDispatch operations over a table. The interface's type information is made from the
// table (platform/automation/TypeInfo.h): the count is 1, and index 0 is the only one.
HRESULT DispatchGetTypeInfoCount(uint32_t* count);
HRESULT DispatchGetTypeInfo(const DispatchTable& table, uint32_t index, ITypeInfo** typeInfo);
// names[0] is a member name; further names (of parameters) are not known and get DISPID_UNKNOWN
// with DISP_E_UNKNOWNNAME, as does an unknown member name. iid must be IID_NULL.
HRESULT DispatchGetIDsOfNames(const DispatchTable& table, const IID& iid, char16_t** names,
                              uint32_t count, DISPID* ids);
// Finds the member (DISP_E_MEMBERNOTFOUND), checks the named arguments (only the value of a
// property put may be named: DISP_E_PARAMNOTFOUND or DISP_E_NONAMEDARGS) and calls the thunk. A
// member that fails gives its HRESULT; with an exception record it gives DISP_E_EXCEPTION
// instead and fills the record from the failure and the thread's error information.
HRESULT DispatchInvoke(const DispatchTable& table, IDispatch* self, DISPID member, const IID& iid,
                       uint16_t flags, DISPPARAMS* parameters, VARIANT* result,
                       EXCEPINFO* exception, uint32_t* argumentError);

}  // namespace platform
