// The IDispatch members of proxies (slots 3 to 6), carried to the object's process like any other
// call. Type information does not travel: the object names the interface its type information
// describes, and the proxy answers with this process's own description of it.
//
//   GetTypeInfoCount  -> u32 count
//   GetTypeInfo       u32 index, u32 locale -> the described interface's id
//   GetIDsOfNames     iid, u32 locale, u32 count, count names (BSTR) -> count i32 ids
//   Invoke            i32 member, iid, u32 locale, u16 flags, u32 arguments, u32 named,
//                     named i32 ids, per argument (last first, as stored) its u16 type and value,
//                     u8 wants result, u8 wants exception, u8 wants argument error
//                     -> [result VARIANT], each by-reference argument's new value,
//                        [exception: u16 code, source, description, help file, u32 context,
//                        i32 scode], [u32 argument error]
#include "platform/automation/TypeInfo.h"
#include "platform/remoting/ProxyEntries.h"

#include <memory>
#include <vector>

namespace platform::remoting {

namespace {

// The call id stays unset here, because Connection::Call assigns it when the request goes out. The
// slot is the member's position in the interface, 3 to 6 for the callers below, and
// StubDispatchCall switches on the same numbers.
FrameHeader CallHeader(InterfaceProxy* self, uint32_t slot) {
  FrameHeader header;
  header.kind = FrameKind::Call;
  header.objectId = self->manager->ObjectId();
  header.interfaceId = self->description->iid;
  header.member = slot;
  return header;
}

// Names for GetIDsOfNames arrive as plain null-terminated text without a stored length, so the
// length is found by scanning up to the terminator.
std::u16string TextUpToNull(const char16_t* text) {
  if (text == nullptr) return std::u16string();
  return std::u16string(text);
}

// The order of the fields is the one ReadException expects. pfnDeferredFillIn is left out, since a
// function address means nothing in another process; the stub runs it before it writes the
// exception. The strings still belong to the caller, who frees them afterwards.
void WriteException(WireWriter& out, const EXCEPINFO& exception) {
  out.U16(exception.wCode);
  WriteBstr(out, exception.bstrSource);
  WriteBstr(out, exception.bstrDescription);
  WriteBstr(out, exception.bstrHelpFile);
  out.U32(exception.dwHelpContext);
  out.I32(exception.scode);
}

// Fills *exception completely or leaves it empty. What it held before is overwritten without being
// freed, so the structure counts as pure output.
bool ReadException(WireReader& in, EXCEPINFO* exception) {
  *exception = EXCEPINFO();
  if (!in.U16(&exception->wCode) || !ReadBstr(in, &exception->bstrSource) ||
      !ReadBstr(in, &exception->bstrDescription) || !ReadBstr(in, &exception->bstrHelpFile) ||
      !in.U32(&exception->dwHelpContext) || !in.I32(&exception->scode)) {
    // The reads stop at the first failure, so some of these strings may still be null, which
    // SysFreeString accepts. The reset that follows keeps the caller from freeing the same strings
    // a second time.
    SysFreeString(exception->bstrSource);
    SysFreeString(exception->bstrDescription);
    SysFreeString(exception->bstrHelpFile);
    *exception = EXCEPINFO();
    return false;
  }
  return true;
}

// A by-reference argument's new value goes into the caller's storage, replacing what was there.
bool StoreReferenced(VARIANT& argument, VARIANT& value) {
  // On success the contents of value move into the caller's storage and value is left empty. On
  // false value is untouched, and ProxyInvoke clears it.
  const VARTYPE target = argument.vt & ~VT_BYREF;
  // A reference to a VARIANT accepts a new value of whatever type the callee chose. The other
  // references point at storage of one fixed type, so their value must match that type exactly: a
  // BSTR answered for a VT_I4 reference is refused.
  if (target == VT_VARIANT) {
    VariantClear(argument.pvarVal);
    *argument.pvarVal = value;
    VariantInit(&value);
    return true;
  }
  if (value.vt != target) return false;
  switch (target) {
    case VT_I4: *argument.plVal = value.lVal; break;
    case VT_UI4: *argument.pulVal = value.ulVal; break;
    case VT_R4: *argument.pfltVal = value.fltVal; break;
    case VT_BOOL: *argument.pboolVal = value.boolVal; break;
    case VT_ERROR: *argument.pscode = value.scode; break;
    case VT_BSTR:
      SysFreeString(*argument.pbstrVal);
      *argument.pbstrVal = value.bstrVal;
      break;
    case VT_DISPATCH:
    case VT_UNKNOWN:
      // The old reference is released and the one held by value takes its place, so no AddRef is
      // needed. Both pointer types go through ppunkVal, because the members of the union share
      // their storage.
      if (*argument.ppunkVal != nullptr) (*argument.ppunkVal)->Release();
      *argument.ppunkVal = value.punkVal;
      break;
    default:
      if ((target & VT_ARRAY) == 0) return false;
      SafeArrayDestroy(*argument.pparray);
      *argument.pparray = value.parray;
      break;
  }
  // Ownership has moved, so value is emptied without being cleared; clearing it would free the
  // string, array or reference just stored.
  VariantInit(&value);
  return true;
}

// Points a by-reference argument at the value the stub holds for it.
void PointAt(VARIANT& argument, VARTYPE type, VARIANT& value) {
  // The callee's writes land directly in value, which the stub later sends back and frees. The
  // type must have passed CrossingReference first, because the default case takes whatever is left
  // for an array. value must also stay at its address until the call is over.
  argument.vt = type;
  const VARTYPE target = type & ~VT_BYREF;
  if (target == VT_VARIANT) {
    argument.pvarVal = &value;
    return;
  }
  switch (target) {
    case VT_I4: argument.plVal = &value.lVal; break;
    case VT_UI4: argument.pulVal = &value.ulVal; break;
    case VT_R4: argument.pfltVal = &value.fltVal; break;
    case VT_BOOL: argument.pboolVal = &value.boolVal; break;
    case VT_ERROR: argument.pscode = &value.scode; break;
    case VT_BSTR: argument.pbstrVal = &value.bstrVal; break;
    case VT_DISPATCH: argument.ppdispVal = &value.pdispVal; break;
    case VT_UNKNOWN: argument.ppunkVal = &value.punkVal; break;
    default: argument.pparray = &value.parray; break;
  }
}

// The types a by-reference argument may point at.
bool CrossingReference(VARTYPE type) {
  // The proxy uses this before sending and the stub again after reading, so both sides agree on
  // what may cross by reference.
  if ((type & VT_BYREF) == 0) return false;
  const VARTYPE target = type & ~VT_BYREF;
  switch (target) {
    case VT_I4: case VT_UI4: case VT_R4: case VT_BOOL: case VT_ERROR: case VT_BSTR:
    case VT_DISPATCH: case VT_UNKNOWN: case VT_VARIANT:
      return true;
    default:
      // An array passes when its element type is allowed and no other flag is set. VT_BYREF |
      // VT_ARRAY | VT_BSTR leaves VT_ARRAY | VT_BSTR as target: the masked element type is
      // VT_BSTR, and nothing remains once both masks are taken away.
      return (target & VT_ARRAY) != 0 && IsSafeArrayElementType(target & VT_TYPEMASK) &&
             (target & ~(VT_ARRAY | VT_TYPEMASK)) == 0;
  }
}

}  // namespace

// *count is zeroed before the call, so a failed call or a reply without out values leaves 0 and
// not a stale number.
HRESULT ProxyGetTypeInfoCount(InterfaceProxy* self, uint32_t* count) {
  if (count == nullptr) return E_INVALIDARG;
  *count = 0;
  WireWriter request(CallHeader(self, 3));
  std::vector<uint8_t> reply;
  ProxyReply answer;
  const HRESULT sent = SendProxyCall(self->manager->GetConnection(), request, &reply, &answer);
  if (FAILED(sent)) return sent;
  // A short out value is marked on the reader and not answered here. FinishProxyReply goes on
  // reading from the same reader, and it is the one that closes the connection over a malformed
  // reply.
  if (answer.outsFollow && !answer.outs.U32(count)) answer.outs.Fail();
  if (!FinishProxyReply(self->manager->GetConnection(), answer)) return RPC_E_INVALID_DATA;
  return answer.result;
}

// Two steps: the object's process answers with a GUID, then FindTypeInfo looks that GUID up in
// this process. The second step can therefore fail although the remote call succeeded.
HRESULT ProxyGetTypeInfo(InterfaceProxy* self, uint32_t index, LCID locale, ITypeInfo** typeInfo) {
  if (typeInfo == nullptr) return E_INVALIDARG;
  *typeInfo = nullptr;
  WireWriter request(CallHeader(self, 4));
  request.U32(index);
  request.U32(locale);
  std::vector<uint8_t> reply;
  ProxyReply answer;
  const HRESULT sent = SendProxyCall(self->manager->GetConnection(), request, &reply, &answer);
  if (FAILED(sent)) return sent;
  GUID described;
  if (answer.outsFollow && !answer.outs.Guid(&described)) answer.outs.Fail();
  if (!FinishProxyReply(self->manager->GetConnection(), answer)) return RPC_E_INVALID_DATA;
  // The reply is finished before this test, so the callee's error information has already reached
  // this thread when a failure is returned.
  if (FAILED(answer.result) || !answer.outsFollow) return answer.result;
  return FindTypeInfo(described, typeInfo);
}

HRESULT ProxyGetIDsOfNames(InterfaceProxy* self, const IID& iid, char16_t** names, uint32_t count,
                           LCID locale, DISPID* ids) {
  if (count != 0 && (names == nullptr || ids == nullptr)) return E_INVALIDARG;
  WireWriter request(CallHeader(self, 5));
  request.Guid(iid);
  request.U32(locale);
  request.U32(count);
  for (uint32_t i = 0; i < count; ++i) {
    // A null name is sent as a null BSTR, which keeps it distinct from an empty name.
    if (names[i] == nullptr) {
      WriteBstr(request, nullptr);
    } else {
      const std::u16string name = TextUpToNull(names[i]);
      request.Units(name.data(), static_cast<uint32_t>(name.size()));
    }
  }
  std::vector<uint8_t> reply;
  ProxyReply answer;
  const HRESULT sent = SendProxyCall(self->manager->GetConnection(), request, &reply, &answer);
  if (FAILED(sent)) return sent;
  // Ids that the reply does not bring read as DISPID_UNKNOWN. The out values are read whatever the
  // result is, so a call that failed over one unknown name still delivers the ids found for the
  // others.
  for (uint32_t i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  if (answer.outsFollow) {
    for (uint32_t i = 0; i < count; ++i) {
      if (!answer.outs.I32(&ids[i])) break;
    }
  }
  if (!FinishProxyReply(self->manager->GetConnection(), answer)) return RPC_E_INVALID_DATA;
  return answer.result;
}

// Arguments travel in the order of rgvarg, and the by-reference ones come back in that same order
// without an index. The order and the three "wants" bytes are thus all that tells both sides which
// out values follow.
HRESULT ProxyInvoke(InterfaceProxy* self, DISPID member, const IID& iid, LCID locale,
                    uint16_t flags, DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                    uint32_t* argumentError) {
  if (parameters == nullptr) return E_INVALIDARG;
  if ((parameters->cArgs != 0 && parameters->rgvarg == nullptr) ||
      parameters->cNamedArgs > parameters->cArgs ||
      (parameters->cNamedArgs != 0 && parameters->rgdispidNamedArgs == nullptr)) {
    return E_INVALIDARG;
  }
  Connection& connection = self->manager->GetConnection();
  WireWriter request(CallHeader(self, 6));
  ConnectionInterfaceWire interfaces(connection);
  request.I32(member);
  request.Guid(iid);
  request.U32(locale);
  request.U16(flags);
  request.U32(parameters->cArgs);
  request.U32(parameters->cNamedArgs);
  for (uint32_t i = 0; i < parameters->cNamedArgs; ++i) request.I32(parameters->rgdispidNamedArgs[i]);
  for (uint32_t i = 0; i < parameters->cArgs; ++i) {
    const VARIANT& argument = parameters->rgvarg[i];
    // A by-reference argument needs a type the stub can rebuild and a real address to read from.
    // The check comes inside the loop, after earlier arguments may already have exported
    // interfaces, so those exports are given back before returning.
    if ((argument.vt & VT_BYREF) != 0 && (!CrossingReference(argument.vt) || argument.byref == nullptr)) {
      interfaces.Abandon();
      return DISP_E_BADVARTYPE;
    }
    request.U16(argument.vt);
    const HRESULT written = WriteVariant(request, argument, interfaces);
    if (FAILED(written)) {
      interfaces.Abandon();
      return written;
    }
  }
  request.U8(result != nullptr ? 1 : 0);
  request.U8(exception != nullptr ? 1 : 0);
  request.U8(argumentError != nullptr ? 1 : 0);

  std::vector<uint8_t> reply;
  ProxyReply answer;
  const HRESULT sent = SendProxyCall(self->manager->GetConnection(), request, &reply, &answer);
  // The request got no usable answer, so the exports counted for the peer while writing it are
  // taken back. After a good answer they stay, because the peer now holds them.
  if (FAILED(sent)) {
    interfaces.Abandon();
    return sent;
  }
  if (answer.outsFollow) {
    WireReader& in = answer.outs;
    bool read = true;
    // The new value is read completely before the caller's old one is cleared, so a damaged reply
    // leaves *result as it was. Because of VariantClear, result must point at an initialized
    // VARIANT on entry.
    if (result != nullptr) {
      VARIANT value;
      read = ReadVariant(in, &value, interfaces);
      if (read) {
        VariantClear(result);
        *result = value;
      }
    }
    // By-value arguments have no new value in the reply and are skipped. With arguments I4, BSTR
    // by reference, I4, exactly one value is read, and it goes to index 1.
    for (uint32_t i = 0; read && i < parameters->cArgs; ++i) {
      VARIANT& argument = parameters->rgvarg[i];
      if ((argument.vt & VT_BYREF) == 0) continue;
      VARIANT value;
      read = ReadVariant(in, &value, interfaces);
      if (read && !StoreReferenced(argument, value)) {
        VariantClear(&value);
        read = in.Fail();
      }
    }
    if (read && exception != nullptr) read = ReadException(in, exception);
    if (read && argumentError != nullptr) read = in.U32(argumentError);
    if (!read) in.Fail();
  }
  if (!FinishProxyReply(self->manager->GetConnection(), answer)) return RPC_E_INVALID_DATA;
  return answer.result;
}

// Carries out one IDispatch slot on the real object. *damaged reports a request that could not be
// read; RunStubAndReply then closes the connection and the returned HRESULT is not sent. Otherwise
// the return value is the call's result, and whatever is in out follows it.
HRESULT StubDispatchCall(IDispatch* target, uint32_t slot, WireReader& in, WireWriter& out,
                         InterfaceWire& interfaces, bool* damaged) {
  switch (slot) {
    case 3: {
      uint32_t count = 0;
      const HRESULT result = target->GetTypeInfoCount(&count);
      out.U32(count);
      return result;
    }
    case 4: {
      uint32_t index = 0;
      uint32_t locale = 0;
      if (!in.U32(&index) || !in.U32(&locale)) {
        *damaged = true;
        return E_INVALIDARG;
      }
      ITypeInfo* raw = nullptr;
      HRESULT result = target->GetTypeInfo(index, locale, &raw);
      GUID described;
      if (SUCCEEDED(result) && raw != nullptr) {
        TYPEATTR* attributes = nullptr;
        result = raw->GetTypeAttr(&attributes);
        if (SUCCEEDED(result)) {
          // The GUID is copied out first, because the attributes are gone after ReleaseTypeAttr.
          described = attributes->guid;
          raw->ReleaseTypeAttr(attributes);
        }
      }
      if (raw != nullptr) raw->Release();
      out.Guid(described);
      return result;
    }
    case 5: {
      IID iid;
      uint32_t locale = 0;
      uint32_t count = 0;
      // The count comes from the peer, so it is held against the bytes that are left before
      // vectors are sized by it. A name takes at least 4 bytes: with 20 bytes left, 5 names may
      // follow and a count of 6 is damaged.
      if (!in.Guid(&iid) || !in.U32(&locale) || !in.U32(&count) || count > in.Remaining() / 4) {
        *damaged = true;
        return E_INVALIDARG;
      }
      std::vector<BSTR> names(count, nullptr);
      bool read = true;
      for (uint32_t i = 0; i < count && read; ++i) read = ReadBstr(in, &names[i]);
      std::vector<DISPID> ids(count, DISPID_UNKNOWN);
      HRESULT result = E_INVALIDARG;
      if (read) result = target->GetIDsOfNames(iid, names.data(), count, locale, ids.data());
      // Freed on both paths: after a read that stopped early, the entries not reached are still
      // null.
      for (BSTR name : names) SysFreeString(name);
      if (!read) {
        *damaged = true;
        return E_INVALIDARG;
      }
      // The ids are written even when GetIDsOfNames failed, since the proxy wants the partial
      // answer too.
      for (const DISPID id : ids) out.I32(id);
      return result;
    }
    case 6:
      break;
    default:
      *damaged = true;
      return E_INVALIDARG;
  }

  DISPID member = 0;
  IID iid;
  uint32_t locale = 0;
  uint16_t flags = 0;
  uint32_t count = 0;
  uint32_t named = 0;
  // Each argument takes at least its type and a value's type (4 bytes).
  if (!in.I32(&member) || !in.Guid(&iid) || !in.U32(&locale) || !in.U16(&flags) ||
      !in.U32(&count) || !in.U32(&named) || count > in.Remaining() / 4 || named > count) {
    *damaged = true;
    return E_INVALIDARG;
  }
  std::vector<DISPID> namedIds(named);
  for (DISPID& id : namedIds) {
    if (!in.I32(&id)) {
      *damaged = true;
      return E_INVALIDARG;
    }
  }
  // values hold what the stub owns; arguments are what the callee sees (a reference points into
  // values).
  std::vector<VARIANT> values(count);
  // The two vectors are sized once and do not grow afterwards, which keeps the addresses that
  // PointAt stores in arguments valid throughout the call.
  std::vector<VARIANT> arguments(count);
  auto freeValues = [&] {
    for (VARIANT& value : values) VariantClear(&value);
  };
  for (uint32_t i = 0; i < count; ++i) {
    uint16_t type = 0;
    if (!in.U16(&type) || !ReadVariant(in, &values[i], interfaces)) {
      freeValues();
      *damaged = true;
      return E_INVALIDARG;
    }
    if ((type & VT_BYREF) == 0) {
      // A shallow copy: the string, array or reference is still owned by values[i] alone, so
      // arguments is not cleared at the end.
      arguments[i] = values[i];
      continue;
    }
    const VARTYPE target = type & ~VT_BYREF;
    // The callee will write through a pointer of exactly this type, so the value read must already
    // have it. A VARIANT reference is exempt, since it points at the whole VARIANT with whatever
    // type is inside.
    if (!CrossingReference(type) || (target != VT_VARIANT && values[i].vt != target)) {
      freeValues();
      *damaged = true;
      return E_INVALIDARG;
    }
    PointAt(arguments[i], type, values[i]);
  }
  uint8_t wantsResult = 0;
  uint8_t wantsException = 0;
  uint8_t wantsArgumentError = 0;
  if (!in.U8(&wantsResult) || !in.U8(&wantsException) || !in.U8(&wantsArgumentError)) {
    freeValues();
    *damaged = true;
    return E_INVALIDARG;
  }
  DISPPARAMS parameters;
  parameters.rgvarg = count == 0 ? nullptr : arguments.data();
  parameters.cArgs = count;
  parameters.rgdispidNamedArgs = named == 0 ? nullptr : namedIds.data();
  parameters.cNamedArgs = named;
  ScopedVariant result;
  EXCEPINFO exception;
  uint32_t argumentError = 0;
  // Result, exception and argument error are passed as null when the original caller passed null,
  // so the object sees the same choice of out pointers as in a local call.
  const HRESULT invoked =
      target->Invoke(member, iid, locale, flags, &parameters, wantsResult != 0 ? result.Get() : nullptr,
                     wantsException != 0 ? &exception : nullptr,
                     wantsArgumentError != 0 ? &argumentError : nullptr);
  // The deferred function exists in this process alone, so it runs now, before the fields it fills
  // are written to the reply.
  if (exception.pfnDeferredFillIn != nullptr) {
    exception.pfnDeferredFillIn(&exception);
    exception.pfnDeferredFillIn = nullptr;
  }
  // Written aside first: values that cannot cross leave no half answer behind.
  WireWriter outs;
  HRESULT written = S_OK;
  if (wantsResult != 0) written = WriteVariant(outs, *result.Get(), interfaces);
  // Taken from values, since a reference argument made the callee write there. The order matches
  // the loop in ProxyInvoke that reads the values back.
  for (uint32_t i = 0; i < count && SUCCEEDED(written); ++i) {
    if ((arguments[i].vt & VT_BYREF) == 0) continue;
    written = WriteVariant(outs, values[i], interfaces);
  }
  // Written whenever it was asked for, even after a successful Invoke, because the proxy decides
  // by its own pointers and not by the result whether to read it.
  if (wantsException != 0) WriteException(outs, exception);
  if (wantsArgumentError != 0) outs.U32(argumentError);
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrHelpFile);
  freeValues();
  // A value that cannot cross replaces the callee's own result, and out stays empty, so the proxy
  // is told that no out values follow.
  if (FAILED(written)) return written;
  out.Bytes(outs.Data().data(), outs.Size());
  return invoked;
}

}  // namespace platform::remoting
