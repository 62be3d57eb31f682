// Type information: ITypeInfo describes one interface or class (its members, their dispatch ids,
// parameters and types), ITypeLib a library of them. The records are laid out as automation
// clients know them; the values they use are the ones the engine's interfaces need.
#pragma once

#include "platform/Bstr.h"
#include "platform/Com.h"
#include "platform/DispParams.h"
#include "platform/DispatchTable.h"
#include "platform/Variant.h"

#include <cstdint>
#include <string>

namespace platform {

inline constexpr IID IID_ITypeInfo = MakeGuid("00020401-0000-0000-C000-000000000046");
inline constexpr IID IID_ITypeLib = MakeGuid("00020402-0000-0000-C000-000000000046");

using MEMBERID = DISPID;
using HREFTYPE = uint32_t;
inline constexpr MEMBERID MEMBERID_NIL = -1;

// Types that only descriptions use.
inline constexpr VARTYPE VT_HRESULT = 25;
inline constexpr VARTYPE VT_PTR = 26;
inline constexpr VARTYPE VT_USERDEFINED = 29;

enum TYPEKIND : int32_t {
  TKIND_ENUM = 0,
  TKIND_RECORD = 1,
  TKIND_MODULE = 2,
  TKIND_INTERFACE = 3,
  TKIND_DISPATCH = 4,
  TKIND_COCLASS = 5,
  TKIND_ALIAS = 6,
  TKIND_UNION = 7,
};
enum FUNCKIND : int32_t {
  FUNC_VIRTUAL = 0,
  FUNC_PUREVIRTUAL = 1,
  FUNC_NONVIRTUAL = 2,
  FUNC_STATIC = 3,
  FUNC_DISPATCH = 4,
};
enum INVOKEKIND : int32_t {
  INVOKE_FUNC = 1,
  INVOKE_PROPERTYGET = 2,
  INVOKE_PROPERTYPUT = 4,
  INVOKE_PROPERTYPUTREF = 8,
};
enum CALLCONV : int32_t { CC_CDECL = 1, CC_STDCALL = 4 };
enum SYSKIND : int32_t { SYS_WIN16 = 0, SYS_WIN32 = 1, SYS_MAC = 2, SYS_WIN64 = 3 };

// wTypeFlags of TYPEATTR.
inline constexpr uint16_t TYPEFLAG_FCANCREATE = 0x2;
inline constexpr uint16_t TYPEFLAG_FHIDDEN = 0x10;
inline constexpr uint16_t TYPEFLAG_FDUAL = 0x40;
inline constexpr uint16_t TYPEFLAG_FOLEAUTOMATION = 0x100;
inline constexpr uint16_t TYPEFLAG_FDISPATCHABLE = 0x1000;
// Flags of a class's interfaces (GetImplTypeFlags).
inline constexpr int32_t IMPLTYPEFLAG_FDEFAULT = 0x1;
// wLibFlags of TLIBATTR.
inline constexpr uint16_t LIBFLAG_FHASDISKIMAGE = 0x8;

struct TYPEDESC {
  union {
    TYPEDESC* lptdesc = nullptr;  // VT_PTR: what it points at
    HREFTYPE hreftype;            // VT_USERDEFINED
  };
  VARTYPE vt = VT_EMPTY;
};

struct PARAMDESC {
  void* pparamdescex = nullptr;
  uint16_t wParamFlags = 0;
};

struct IDLDESC {
  uintptr_t dwReserved = 0;
  uint16_t wIDLFlags = 0;
};

struct ELEMDESC {
  TYPEDESC tdesc;
  PARAMDESC paramdesc;
};

struct FUNCDESC {
  MEMBERID memid = MEMBERID_NIL;
  HRESULT* lprgscode = nullptr;
  ELEMDESC* lprgelemdescParam = nullptr;
  FUNCKIND funckind = FUNC_PUREVIRTUAL;
  INVOKEKIND invkind = INVOKE_FUNC;
  CALLCONV callconv = CC_STDCALL;
  int16_t cParams = 0;
  int16_t cParamsOpt = 0;
  // The member's byte offset in the virtual table.
  int16_t oVft = 0;
  int16_t cScodes = 0;
  ELEMDESC elemdescFunc;
  uint16_t wFuncFlags = 0;
};

struct TYPEATTR {
  GUID guid;
  LCID lcid = 0;
  uint32_t dwReserved = 0;
  MEMBERID memidConstructor = MEMBERID_NIL;
  MEMBERID memidDestructor = MEMBERID_NIL;
  char16_t* lpstrSchema = nullptr;
  uint32_t cbSizeInstance = 0;
  TYPEKIND typekind = TKIND_INTERFACE;
  uint16_t cFuncs = 0;
  uint16_t cVars = 0;
  uint16_t cImplTypes = 0;
  uint16_t cbSizeVft = 0;
  uint16_t cbAlignment = 0;
  uint16_t wTypeFlags = 0;
  uint16_t wMajorVerNum = 0;
  uint16_t wMinorVerNum = 0;
  TYPEDESC tdescAlias;
  IDLDESC idldescType;
};

struct TLIBATTR {
  GUID guid;
  LCID lcid = 0;
  SYSKIND syskind = SYS_WIN32;
  uint16_t wMajorVerNum = 0;
  uint16_t wMinorVerNum = 0;
  uint16_t wLibFlags = 0;
};

// Variables (records, modules) are not described by the engine's libraries.
struct VARDESC;
struct ITypeComp;
struct ITypeLib;

struct ITypeInfo : IUnknown {
  virtual HRESULT GetTypeAttr(TYPEATTR** attributes) = 0;
  virtual HRESULT GetTypeComp(ITypeComp** binder) = 0;
  virtual HRESULT GetFuncDesc(uint32_t index, FUNCDESC** description) = 0;
  virtual HRESULT GetVarDesc(uint32_t index, VARDESC** description) = 0;
  virtual HRESULT GetNames(MEMBERID id, BSTR* names, uint32_t maximum, uint32_t* count) = 0;
  virtual HRESULT GetRefTypeOfImplType(uint32_t index, HREFTYPE* reference) = 0;
  virtual HRESULT GetImplTypeFlags(uint32_t index, int32_t* flags) = 0;
  virtual HRESULT GetIDsOfNames(char16_t** names, uint32_t count, MEMBERID* ids) = 0;
  virtual HRESULT Invoke(void* instance, MEMBERID id, uint16_t flags, DISPPARAMS* parameters,
                         VARIANT* result, EXCEPINFO* exception, uint32_t* argumentError) = 0;
  virtual HRESULT GetDocumentation(MEMBERID id, BSTR* name, BSTR* documentation,
                                   uint32_t* helpContext, BSTR* helpFile) = 0;
  virtual HRESULT GetDllEntry(MEMBERID id, INVOKEKIND kind, BSTR* library, BSTR* name,
                              uint16_t* ordinal) = 0;
  virtual HRESULT GetRefTypeInfo(HREFTYPE reference, ITypeInfo** typeInfo) = 0;
  virtual HRESULT AddressOfMember(MEMBERID id, INVOKEKIND kind, void** address) = 0;
  virtual HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) = 0;
  virtual HRESULT GetMops(MEMBERID id, BSTR* marshallingOpcodes) = 0;
  virtual HRESULT GetContainingTypeLib(ITypeLib** library, uint32_t* index) = 0;
  virtual void ReleaseTypeAttr(TYPEATTR* attributes) = 0;
  virtual void ReleaseFuncDesc(FUNCDESC* description) = 0;
  virtual void ReleaseVarDesc(VARDESC* description) = 0;

protected:
  ~ITypeInfo() = default;
};

struct ITypeLib : IUnknown {
  virtual uint32_t GetTypeInfoCount() = 0;
  virtual HRESULT GetTypeInfo(uint32_t index, ITypeInfo** typeInfo) = 0;
  virtual HRESULT GetTypeInfoType(uint32_t index, TYPEKIND* kind) = 0;
  virtual HRESULT GetTypeInfoOfGuid(const GUID& guid, ITypeInfo** typeInfo) = 0;
  virtual HRESULT GetLibAttr(TLIBATTR** attributes) = 0;
  virtual HRESULT GetTypeComp(ITypeComp** binder) = 0;
  // index -1 describes the library itself.
  virtual HRESULT GetDocumentation(int32_t index, BSTR* name, BSTR* documentation,
                                   uint32_t* helpContext, BSTR* helpFile) = 0;
  virtual HRESULT IsName(char16_t* name, uint32_t hash, int32_t* found) = 0;
  virtual HRESULT FindName(char16_t* name, uint32_t hash, ITypeInfo** typeInfos, MEMBERID* ids,
                           uint16_t* found) = 0;
  virtual void ReleaseTLibAttr(TLIBATTR* attributes) = 0;

protected:
  ~ITypeLib() = default;
};

// The type information of the dual interface that table describes: TKIND_INTERFACE, dual and
// automation-compatible, its own members as functions (parameters, directions and vtable offsets
// from the table's rows), and the interface it derives from as its one base. One object per
// table for the process; a library that lists the interface supplies what the table does not know
// (its help text, whether it is hidden, the library itself) with DescribeTableType before first use.
HRESULT TypeInfoOfTable(const DispatchTable& table, ITypeInfo** typeInfo);

struct TableTypeDetails {
  bool hidden = false;
  std::u16string help;
  // The library and the interface's index in it; the library is not held (it holds the type).
  ITypeLib* library = nullptr;
  uint32_t index = 0;
  uint16_t majorVersion = 0;
  uint16_t minorVersion = 0;
  LCID locale = 0;
};
void DescribeTableType(const DispatchTable& table, const TableTypeDetails& details);

// The type information of an interface known in this process: a table's, or the basic
// descriptions of IUnknown and IDispatch. TYPE_E_ELEMENTNOTFOUND otherwise.
HRESULT FindTypeInfo(const IID& iid, ITypeInfo** typeInfo);

}  // namespace platform
