// Name and id lookup in dispatch tables, and the checks every late-bound call goes through.
#include "platform/DispatchTable.h"

#include "platform/ErrorInfo.h"
#include "platform/automation/TypeInfo.h"

#include <new>

namespace platform {

namespace {

// Answers the IDispatch operations of an interface from its static table of members. A client
// first turns a name into an id with DispatchGetIDsOfNames, then passes the id to DispatchInvoke,
// which picks a row by id and flags, checks the named arguments and runs the row's thunk. Both
// lookups walk from the interface's own table through its base tables. When the member itself
// fails, the thread's error information can be moved into the caller's exception record.
char16_t AsciiLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? c + (u'a' - u'A') : c; }

bool SameNameIgnoringAsciiCase(std::string_view declared, std::u16string_view asked) {
  if (declared.size() != asked.size()) return false;
  for (std::size_t i = 0; i < declared.size(); ++i) {
    // Going through unsigned char keeps a byte above 0x7F from being sign-extended: 0xE9 becomes
    // 0x00E9, not 0xFFE9.
    if (AsciiLower(static_cast<char16_t>(static_cast<unsigned char>(declared[i]))) !=
        AsciiLower(asked[i])) {
      return false;
    }
  }
  return true;
}

bool CallableWith(DispatchKind kind, uint16_t flags) {
  // The put flags are tested first and decide alone, so flags 0x6 (get and put together) match a
  // put row and no get row.
  if ((flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0) {
    return kind == DispatchKind::PropertyPut;
  }
  switch (kind) {
    case DispatchKind::Method:
      return (flags & DISPATCH_METHOD) != 0;
    case DispatchKind::PropertyGet:
      return (flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET)) != 0;
    case DispatchKind::PropertyPut:
      return false;
  }
  return false;
}

// Overwrites the record without freeing strings already in it. GetErrorInfo empties the thread's
// slot, so one error is reported once; if the slot is empty, only scode is set.
void FillException(HRESULT failure, EXCEPINFO* exception) {
  *exception = EXCEPINFO();
  exception->scode = failure;
  IErrorInfo* info = nullptr;
  // The test is for S_OK exactly, because an empty slot gives S_FALSE, a success code that comes
  // with a null info.
  if (GetErrorInfo(0, &info) == S_OK) {
    info->GetSource(&exception->bstrSource);
    info->GetDescription(&exception->bstrDescription);
    info->GetHelpFile(&exception->bstrHelpFile);
    info->GetHelpContext(&exception->dwHelpContext);
    info->Release();
  }
}

}  // namespace

uint8_t DispatchMember::ParameterFlags(std::size_t i) const {
  if (i >= parameters.size()) return 0;
  if ((parameters[i] & VT_BYREF) == 0) return PARAMFLAG_FIN;
  // Tested before the in-out mark, so a result parameter is reported as out and return value even
  // if its bit is set.
  if (lastIsResult && i + 1 == parameters.size()) return PARAMFLAG_FOUT | PARAMFLAG_FRETVAL;
  // The mask has 32 bits, and shifting by 32 or more would be undefined, so later pointer
  // parameters count as written only.
  if (i < 32 && (inOutParameters & (1u << i)) != 0) return PARAMFLAG_FIN | PARAMFLAG_FOUT;
  return PARAMFLAG_FOUT;
}

// The first match wins, so a member hides one of the same name in a base table.
const DispatchMember* FindDispatchMember(const DispatchTable& table, std::u16string_view name) {
  for (const DispatchTable* at = &table; at != nullptr; at = at->base) {
    for (const DispatchMember& member : at->members) {
      if (SameNameIgnoringAsciiCase(member.name, name)) return &member;
    }
  }
  return nullptr;
}

const DispatchMember* FindDispatchMember(const DispatchTable& table, DISPID id, uint16_t flags) {
  for (const DispatchTable* at = &table; at != nullptr; at = at->base) {
    for (const DispatchMember& member : at->members) {
      // A get and a put may share an id, so the kind must match too; if it does not, the search
      // goes on, into the base tables as well.
      if (member.id == id && CallableWith(member.kind, flags)) return &member;
    }
  }
  return nullptr;
}

HRESULT DispatchGetTypeInfoCount(uint32_t* count) {
  if (count == nullptr) return E_INVALIDARG;
  *count = 1;
  return S_OK;
}

HRESULT DispatchGetTypeInfo(const DispatchTable& table, uint32_t index, ITypeInfo** typeInfo) {
  if (typeInfo == nullptr) return E_INVALIDARG;
  *typeInfo = nullptr;
  if (index != 0) return DISP_E_BADINDEX;
  return TypeInfoOfTable(table, typeInfo);
}

HRESULT DispatchGetIDsOfNames(const DispatchTable& table, const IID& iid, char16_t** names,
                              uint32_t count, DISPID* ids) {
  if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
  if (count == 0) return S_OK;
  if (names == nullptr || ids == nullptr) return E_INVALIDARG;
  HRESULT answer = S_OK;
  const DispatchMember* member =
      names[0] == nullptr ? nullptr : FindDispatchMember(table, std::u16string_view(names[0]));
  // The member's id is stored even when later names make the call fail: a known name followed by
  // two parameter names gives its id, then -1 and -1, with DISP_E_UNKNOWNNAME.
  ids[0] = member == nullptr ? DISPID_UNKNOWN : member->id;
  if (member == nullptr) answer = DISP_E_UNKNOWNNAME;
  for (uint32_t i = 1; i < count; ++i) {
    ids[i] = DISPID_UNKNOWN;
    answer = DISP_E_UNKNOWNNAME;
  }
  return answer;
}

HRESULT DispatchInvoke(const DispatchTable& table, IDispatch* self, DISPID id, const IID& iid,
                       uint16_t flags, DISPPARAMS* parameters, VARIANT* result,
                       EXCEPINFO* exception, uint32_t* argumentError) {
  if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
  if (parameters == nullptr) return E_INVALIDARG;
  if (parameters->cArgs != 0 && parameters->rgvarg == nullptr) return E_INVALIDARG;
  if (parameters->cNamedArgs > parameters->cArgs) return E_INVALIDARG;
  if (parameters->cNamedArgs != 0 && parameters->rgdispidNamedArgs == nullptr) return E_INVALIDARG;
  const DispatchMember* member = FindDispatchMember(table, id, flags);
  if (member == nullptr) return DISP_E_MEMBERNOTFOUND;
  if (member->kind == DispatchKind::PropertyPut) {
    // Named arguments come first in rgvarg, so the new value is rgvarg[0], which the thunk loads
    // into the member's last parameter.
    if (parameters->cNamedArgs != 1 || parameters->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT) {
      return DISP_E_PARAMNOTFOUND;
    }
  } else if (parameters->cNamedArgs != 0) {
    return DISP_E_NONAMEDARGS;
  }

  // Two results are kept apart: bound tells whether the arguments could be converted, memberResult
  // what the member answered. Only a failure of the member becomes an exception record.
  HRESULT memberResult = S_OK;
  HRESULT bound = S_OK;
  // Covers both the conversion of arguments and the member itself, so an allocation failure in
  // either is returned as an HRESULT.
  try {
    bound = member->thunk(self, parameters, result, argumentError, &memberResult);
  } catch (const std::bad_alloc&) {
    bound = E_OUTOFMEMORY;
  }
  if (FAILED(bound)) return bound;
  // Without a record, the member's own failure code is returned and the thread's error information
  // stays in its slot for the caller to fetch.
  if (FAILED(memberResult) && exception != nullptr) {
    FillException(memberResult, exception);
    return DISP_E_EXCEPTION;
  }
  // Success codes other than S_OK also pass through unchanged.
  return memberResult;
}

}  // namespace platform
