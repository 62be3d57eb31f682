// The generic proxy and stub: a call of a table-described member is written from the member's
// parameter list (in values, then which out pointers the caller gave), carried out on the real
// object from the same list, and answered with the HRESULT, the out values and the callee's
// error information.
#include "platform/ErrorInfo.h"
#include "platform/activation/ClassTable.h"
#include "platform/remoting/ProxyEntries.h"
#include "platform/remoting/RemoteInterfaces.h"

#include <memory>
#include <new>

namespace platform::remoting {

namespace {

// The interface a reference of this type is marshaled as. Types other than VT_DISPATCH fall to
// IUnknown; the caller below passes just the two interface types.
const IID& InterfaceIdOfType(VARTYPE type) {
  return type == VT_DISPATCH ? IID_IDispatch : IID_IUnknown;
}

// Writes the value of type (no VT_BYREF) found at value.
HRESULT WriteTypedValue(WireWriter& out, VARTYPE type, const void* value,
                        InterfaceWire& interfaces) {
  // Signed and unsigned integers share one 4-byte form, so ArgumentCell::Read may take the same
  // bytes back as either. A type without a case is refused here and in Read alike; a new parameter
  // type needs a case in both, and in the cell's other switches.
  switch (type) {
    case VT_I4:
    case VT_UI4:
      out.U32(*static_cast<const uint32_t*>(value));
      return S_OK;
    case VT_R4:
      out.F32(*static_cast<const float*>(value));
      return S_OK;
    case VT_BSTR:
      WriteBstr(out, *static_cast<const BSTR*>(value));
      return S_OK;
    case VT_DISPATCH:
    case VT_UNKNOWN:
      return interfaces.WriteInterface(out, *static_cast<IUnknown* const*>(value),
                                       InterfaceIdOfType(type));
    case VT_VARIANT:
      return WriteVariant(out, *static_cast<const VARIANT*>(value), interfaces);
    default:
      return DISP_E_BADVARTYPE;
  }
}

// One argument of a call on the stub's side: the value, and for a pointer parameter the pointer
// handed to the member (null when the caller passed none).
struct ArgumentCell {
  // One storage for whichever type the parameter has. The constructor starts with the VARIANT
  // member, and Init then sets the member that type selects, so Init must run before the value is
  // used.
  union Value {
    Value() : variant() {}
    int32_t i4;
    uint32_t ui4;
    float r4;
    BSTR bstr;
    IDispatch* dispatch;
    IUnknown* unknown;
    VARIANT variant;
  } value;
  // Holds the pointer that the member receives for a by-reference parameter. It starts as null,
  // and Argument fills it in when the caller gave a pointer.
  union Pointer {
    void* none = nullptr;
    int32_t* i4;
    uint32_t* ui4;
    float* r4;
    BSTR* bstr;
    IDispatch** dispatch;
    IUnknown** unknown;
    VARIANT* variant;
  } pointer;
  // VT_EMPTY until Init runs, and Free does nothing for it. HandleMemberCall relies on this when
  // it frees its whole array after stopping partway through the parameters.
  VARTYPE type = VT_EMPTY;  // without VT_BYREF
  bool byReference = false;
  // Whether the caller gave a pointer; it has a meaning for by-reference parameters alone.
  bool present = false;

  // Takes the type and makes the value of that type empty (0, null).
  void Init(VARTYPE parameterType) {
    type = parameterType & VT_TYPEMASK;
    byReference = (parameterType & VT_BYREF) != 0;
    switch (type) {
      case VT_I4: value.i4 = 0; break;
      case VT_UI4: value.ui4 = 0; break;
      case VT_R4: value.r4 = 0; break;
      case VT_BSTR: value.bstr = nullptr; break;
      case VT_DISPATCH: value.dispatch = nullptr; break;
      case VT_UNKNOWN: value.unknown = nullptr; break;
      default: VariantInit(&value.variant); break;
    }
  }

  // The address has the type WriteTypedValue expects for the same VARTYPE, so a cell can be
  // written back without a switch at the caller.
  void* ValueAddress() {
    switch (type) {
      case VT_I4: return &value.i4;
      case VT_UI4: return &value.ui4;
      case VT_R4: return &value.r4;
      case VT_BSTR: return &value.bstr;
      case VT_DISPATCH: return &value.dispatch;
      case VT_UNKNOWN: return &value.unknown;
      default: return &value.variant;
    }
  }

  // Where the member's parameter is: the value, or the pointer to it.
  void* Argument() {
    // The result is the address of the parameter itself, one level above what the member sees. For
    // an out BSTR the string sits in value.bstr, pointer.bstr holds &value.bstr, and &pointer.bstr
    // is returned. As the pointer leads into the cell, a cell must not be copied or moved after
    // this.
    if (!byReference) return ValueAddress();
    if (present) {
      switch (type) {
        case VT_I4: pointer.i4 = &value.i4; break;
        case VT_UI4: pointer.ui4 = &value.ui4; break;
        case VT_R4: pointer.r4 = &value.r4; break;
        case VT_BSTR: pointer.bstr = &value.bstr; break;
        case VT_DISPATCH: pointer.dispatch = &value.dispatch; break;
        case VT_UNKNOWN: pointer.unknown = &value.unknown; break;
        default: pointer.variant = &value.variant; break;
      }
    }
    // Without a pointer from the caller the union still holds null, so the member gets a null
    // pointer just as it would in a local call.
    switch (type) {
      case VT_I4: return &pointer.i4;
      case VT_UI4: return &pointer.ui4;
      case VT_R4: return &pointer.r4;
      case VT_BSTR: return &pointer.bstr;
      case VT_DISPATCH: return &pointer.dispatch;
      case VT_UNKNOWN: return &pointer.unknown;
      default: return &pointer.variant;
    }
  }

  // Reads the value of this cell's type into the cell.
  bool Read(WireReader& in, InterfaceWire& interfaces) {
    switch (type) {
      case VT_I4: return in.I32(&value.i4);
      case VT_UI4: return in.U32(&value.ui4);
      case VT_R4: return in.F32(&value.r4);
      case VT_BSTR: return ReadBstr(in, &value.bstr);
      case VT_DISPATCH: {
        // The reference is read into an IUnknown pointer because that is what ReadInterface fills
        // in. It was asked for as IID_IDispatch, which is what makes the cast below valid.
        IUnknown* object = nullptr;
        if (!interfaces.ReadInterface(in, IID_IDispatch, &object)) return in.Fail();
        value.dispatch = static_cast<IDispatch*>(object);
        return true;
      }
      case VT_UNKNOWN:
        if (!interfaces.ReadInterface(in, IID_IUnknown, &value.unknown)) return in.Fail();
        return true;
      case VT_VARIANT: return ReadVariant(in, &value.variant, interfaces);
      default: return in.Fail();
    }
  }

  // Frees what the cell owns: strings, VARIANT contents and interface references, whether they
  // came in or the member put them there.
  void Free() {
    // Run this once per cell: the value is not reset afterwards, and a second run would free the
    // same string or reference again.
    switch (type) {
      case VT_BSTR:
        SysFreeString(value.bstr);
        break;
      case VT_DISPATCH:
        if (value.dispatch != nullptr) value.dispatch->Release();
        break;
      case VT_UNKNOWN:
        if (value.unknown != nullptr) value.unknown->Release();
        break;
      case VT_VARIANT:
        VariantClear(&value.variant);
        break;
      default:
        break;
    }
  }
};

// Frees what a proxy read into a caller's out pointer before a newer value replaces it (in-out
// parameters only: an out parameter holds nothing the caller gave).
void FreeCallerValue(VARTYPE type, void* value) {
  // Numbers own nothing and need no freeing. The caller's variable still holds the old value
  // afterwards, so StoreCallerValue must overwrite it right away.
  switch (type) {
    case VT_BSTR:
      SysFreeString(*static_cast<BSTR*>(value));
      break;
    case VT_DISPATCH:
    case VT_UNKNOWN:
      if (IUnknown* object = *static_cast<IUnknown**>(value)) object->Release();
      break;
    case VT_VARIANT:
      VariantClear(static_cast<VARIANT*>(value));
      break;
    default:
      break;
  }
}

// Moves the value out of the cell. Strings, references and VARIANT contents are emptied in the
// cell, so they have one owner, the caller. What target held is overwritten without being freed;
// for an in-out parameter FreeCallerValue has to run before this.
void StoreCallerValue(ArgumentCell& cell, void* target) {
  switch (cell.type) {
    case VT_I4: *static_cast<int32_t*>(target) = cell.value.i4; break;
    case VT_UI4: *static_cast<uint32_t*>(target) = cell.value.ui4; break;
    case VT_R4: *static_cast<float*>(target) = cell.value.r4; break;
    case VT_BSTR:
      *static_cast<BSTR*>(target) = cell.value.bstr;
      cell.value.bstr = nullptr;
      break;
    case VT_DISPATCH:
      *static_cast<IDispatch**>(target) = cell.value.dispatch;
      cell.value.dispatch = nullptr;
      break;
    case VT_UNKNOWN:
      *static_cast<IUnknown**>(target) = cell.value.unknown;
      cell.value.unknown = nullptr;
      break;
    default:
      *static_cast<VARIANT*>(target) = cell.value.variant;
      VariantInit(&cell.value.variant);
      break;
  }
}

// Resets an out value the caller gave when the call brings none back.
void ClearCallerOut(VARTYPE type, void* target) {
  // Nothing is freed here, since an out parameter may hold uninitialized memory on entry. Freeing
  // it would act on a random pointer.
  switch (type) {
    case VT_I4: *static_cast<int32_t*>(target) = 0; break;
    case VT_UI4: *static_cast<uint32_t*>(target) = 0; break;
    case VT_R4: *static_cast<float*>(target) = 0; break;
    case VT_BSTR: *static_cast<BSTR*>(target) = nullptr; break;
    case VT_DISPATCH: *static_cast<IDispatch**>(target) = nullptr; break;
    case VT_UNKNOWN: *static_cast<IUnknown**>(target) = nullptr; break;
    default: VariantInit(static_cast<VARIANT*>(target)); break;
  }
}

// False when the out values did not fit a frame and the caller was told E_OUTOFMEMORY instead.
bool SendReply(Connection& connection, uint32_t callId, HRESULT result, const WireWriter* outs,
               const ErrorRecord* error) {
  // The body is the HRESULT, a byte telling whether out values follow, those values, and last the
  // error record. SendProxyCall reads the first two, the proxy method reads the values, and
  // FinishProxyReply reads the record.
  FrameHeader header;
  header.kind = FrameKind::Reply;
  header.callId = callId;
  WireWriter reply(header);
  reply.I32(result);
  reply.U8(outs != nullptr ? 1 : 0);
  if (outs != nullptr) reply.Bytes(outs->Data().data(), outs->Size());
  WriteErrorRecord(reply, error);
  if (!reply.Finish()) {
    // The out values do not fit a frame: the caller learns that the call failed.
    WireWriter refusal(header);
    refusal.I32(E_OUTOFMEMORY);
    refusal.U8(0);
    WriteErrorRecord(refusal, nullptr);
    // The refusal has a fixed, small content, so it can go out where the full reply could not, and
    // the waiting caller gets an answer.
    if (refusal.Finish()) connection.Send(refusal);
    return false;
  }
  // The answer of Send is not passed on: when it is false the connection is gone, and its exports
  // are released with it. A true result here thus means that the reply fit a frame, not that it
  // arrived.
  connection.Send(reply);
  return true;
}

// Answers a failure before the member ran.
void SendFailure(Connection& connection, uint32_t callId, HRESULT result) {
  SendReply(connection, callId, result, nullptr, nullptr);
}

// The member's result, its out values and its error information, from the member's rows.
void HandleMemberCall(Connection& connection, const FrameHeader& header, WireReader& in,
                      IUnknown* target, const DispatchMember& member) {
  // The work runs in a fixed order: read the arguments into cells, call the member, write the out
  // values, free the cells, reply. The cells own the values on this side throughout, and the
  // member borrows them.
  const std::size_t count = member.parameters.size();
  std::unique_ptr<ArgumentCell[]> cells(new ArgumentCell[count == 0 ? 1 : count]);
  // One entry more than there are parameters, for the null that ends the list.
  std::unique_ptr<void*[]> arguments(new void*[count + 1]);
  ConnectionInterfaceWire interfaces(connection);
  bool damaged = false;
  for (std::size_t i = 0; i < count && !damaged; ++i) {
    ArgumentCell& cell = cells[i];
    cell.Init(member.parameters[i]);
    if (!cell.byReference) {
      damaged = !cell.Read(in, interfaces);
      continue;
    }
    uint8_t present = 0;
    // A pointer parameter starts with a presence byte, 0 or 1; another value means the two sides
    // disagree about the format.
    if (!in.U8(&present) || present > 1) {
      damaged = true;
      continue;
    }
    cell.present = present == 1;
    // An in-out parameter carries its value after the presence byte. A pure out parameter carries
    // the byte alone, and its cell keeps the empty value from Init.
    if (cell.present && (member.ParameterFlags(i) & PARAMFLAG_FIN) != 0) {
      damaged = !cell.Read(in, interfaces);
    }
  }
  // Bytes left over mean that the caller used another parameter list than this one, so the member
  // is not run. No reply is sent; closing the connection is what ends the caller's wait.
  if (damaged || !in.AtEnd()) {
    for (std::size_t i = 0; i < count; ++i) cells[i].Free();
    connection.Close();
    return;
  }
  for (std::size_t i = 0; i < count; ++i) arguments[i] = cells[i].Argument();
  arguments[count] = nullptr;

  // Clears what an earlier call may have left on this pool thread, so that a record found after
  // the member ran comes from this call.
  SetErrorInfo(0, nullptr);
  const HRESULT result = member.stubCall(target, arguments.get());
  ErrorRecord error;
  const bool hasError = FAILED(result) && TakeThreadErrorRecord(&error);

  WireWriter outs;
  HRESULT written = S_OK;
  // Values go back for the pointers the caller gave, in-out ones included, and also when the
  // member failed. CallThroughProxy walks the same parameters in the same order, so no index is
  // needed.
  for (std::size_t i = 0; i < count && SUCCEEDED(written); ++i) {
    ArgumentCell& cell = cells[i];
    if (!cell.byReference || !cell.present) continue;
    written = WriteTypedValue(outs, cell.type, cell.ValueAddress(), interfaces);
  }
  // Freed after writing, because the writer reads the strings and references out of the cells.
  // This covers the arguments that came in and the values the member stored.
  for (std::size_t i = 0; i < count; ++i) cells[i].Free();
  if (FAILED(written)) {
    interfaces.Abandon();
    SendFailure(connection, header.callId, written);
    return;
  }
  // With nothing written the reply says that no out values follow, as for a member without pointer
  // parameters.
  if (!SendReply(connection, header.callId, result, outs.Size() > 0 ? &outs : nullptr,
                 hasError ? &error : nullptr)) {
    interfaces.Abandon();  // the references written never reach the peer
  }
}

// Runs a stub that reads its own arguments, then answers the call: a frame the stub could not
// read whole closes the connection, anything else gets the result, the out values and the
// thread's error record.
template <class Stub>
void RunStubAndReply(Connection& connection, const FrameHeader& header, WireReader& in,
                     Stub&& stub) {
  // The stub is given the same interfaces object that writes its out values, so exports made
  // during the call can be given back from here if the answer is not sent.
  ConnectionInterfaceWire interfaces(connection);
  WireWriter outs;
  bool damaged = false;
  SetErrorInfo(0, nullptr);
  const HRESULT result = stub(outs, interfaces, &damaged);
  // The stub reads its own arguments, so leftover bytes show up after it has returned. Its result
  // is then dropped, and the closed connection tells the caller of the failure.
  if (damaged || !in.AtEnd()) {
    interfaces.Abandon();
    connection.Close();
    return;
  }
  ErrorRecord error;
  const bool hasError = FAILED(result) && TakeThreadErrorRecord(&error);
  if (!SendReply(connection, header.callId, result, outs.Size() > 0 ? &outs : nullptr,
                 hasError ? &error : nullptr)) {
    interfaces.Abandon();
  }
}

// Finds the object, then picks one of three ways to run the call: the interface's own stub, the
// IDispatch stub for slots 3 to 6, or the member's row in the table. Their order matters, since an
// interface with its own stub handles its whole slot range there.
void HandleInterfaceCall(Connection& connection, const FrameHeader& header, WireReader& in) {
  // This reference keeps the object alive until the call is over, even if the peer gives back its
  // last reference on another thread meanwhile.
  ComPtr<IUnknown> target;
  const HRESULT found = connection.FindExport(header.objectId, header.interfaceId, &target);
  if (FAILED(found)) {
    SendFailure(connection, header.callId, found);
    return;
  }
  const RemoteInterface* description = FindRemoteInterface(header.interfaceId);
  if (description == nullptr) {
    SendFailure(connection, header.callId, E_NOINTERFACE);
    return;
  }
  const uint32_t slot = header.member;
  if (description->stub != nullptr) {
    RunStubAndReply(connection, header, in,
                    [&](WireWriter& outs, ConnectionInterfaceWire& interfaces, bool* damaged) {
                      return description->stub(connection, target.Get(), slot, in, outs,
                                               interfaces, damaged);
                    });
    return;
  }
  if (description->dispatchBased && slot >= 3 && slot <= 6) {
    RunStubAndReply(connection, header, in,
                    [&](WireWriter& outs, ConnectionInterfaceWire& interfaces, bool* damaged) {
                      // The cast holds because FindExport gave the pointer for the interface id
                      // named in the header, and not just some identity of the object.
                      return StubDispatchCall(static_cast<IDispatch*>(target.Get()), slot, in,
                                              outs, interfaces, damaged);
                    });
    return;
  }
  // The slot is a number from the peer, so its range is checked before it is used as an index; a
  // slot without a row has nothing that describes its parameters.
  if (slot >= description->bySlot.size() || description->bySlot[slot] == nullptr) {
    SendFailure(connection, header.callId, RPC_E_INVALIDMETHOD);
    return;
  }
  HandleMemberCall(connection, header, in, target.Get(), *description->bySlot[slot]);
}

// Writes an interface reference to object as the reply of a control operation.
void ReplyWithInterface(Connection& connection, uint32_t callId, IUnknown* object,
                        const IID& iid) {
  // The reference is counted as held by the peer while it is written, so it has to be given back
  // when the reply does not fit a frame.
  ConnectionInterfaceWire interfaces(connection);
  WireWriter outs;
  const HRESULT written = interfaces.WriteInterface(outs, object, iid);
  if (FAILED(written)) {
    SendFailure(connection, callId, written);
    return;
  }
  if (!SendReply(connection, callId, S_OK, &outs, nullptr)) interfaces.Abandon();
}

// In this switch a return means that the request was answered, and a break means that it was
// malformed or not allowed here, which closes the connection at the end.
void HandleControl(Connection& connection, const FrameHeader& header, WireReader& in) {
  switch (static_cast<ControlOperation>(header.member)) {
    case ControlOperation::GetClassObject:
    case ControlOperation::CreateInstance: {
      // Activation is answered on the server's end of a connection alone; a server cannot create
      // objects in its client this way.
      if (connection.Role() != ConnectionRole::Server) break;
      // For both operations the header's interface id names the class. CreateInstance has the
      // wanted interface as its body, while GetClassObject has an empty body and is answered with
      // IClassFactory.
      IID requested = IID_IClassFactory;
      if (header.member == static_cast<uint32_t>(ControlOperation::CreateInstance) &&
          !in.Guid(&requested)) {
        break;
      }
      if (!in.AtEnd()) break;
      IUnknown* raw = nullptr;
      const HRESULT found = GetServedClassObject(header.interfaceId, &raw);
      if (FAILED(found)) {
        SendFailure(connection, header.callId, found);
        return;
      }
      // Takes over the reference that GetServedClassObject returned, so it is released on
      // whichever path leaves this case.
      const ComPtr<IUnknown> classObject = ComPtr<IUnknown>::Adopt(raw);
      if (header.member == static_cast<uint32_t>(ControlOperation::GetClassObject)) {
        ComPtr<IClassFactory> factory;
        const HRESULT asked = QueryInterfaceInto(classObject.Get(), IID_IClassFactory, factory);
        if (FAILED(asked)) {
          SendFailure(connection, header.callId, asked);
          return;
        }
        ReplyWithInterface(connection, header.callId, factory.Get(), IID_IClassFactory);
        return;
      }
      ComPtr<IClassFactory> factory;
      HRESULT made = QueryInterfaceInto(classObject.Get(), IID_IClassFactory, factory);
      void* object = nullptr;
      // The outer object is null: aggregation is not offered across processes.
      if (SUCCEEDED(made)) made = factory->CreateInstance(nullptr, requested, &object);
      ComPtr<IUnknown> created = ComPtr<IUnknown>::Adopt(static_cast<IUnknown*>(object));
      // A server that stopped taking activations while the object was made is on its way out:
      // the client goes to a new server instead of getting an object that is about to vanish.
      if (SUCCEEDED(made) && !ClassStillServes(header.interfaceId)) {
        // The new object is let go before the reply, so that it does not outlast the refused
        // activation.
        created.Reset();
        made = CO_E_SERVER_STOPPING;
      }
      if (FAILED(made)) {
        SendFailure(connection, header.callId, made);
        return;
      }
      ReplyWithInterface(connection, header.callId, created.Get(), requested);
      return;
    }
    case ControlOperation::QueryInterface: {
      if (!in.AtEnd()) break;
      ComPtr<IUnknown> pointer;
      // Despite the name, success goes out this way too: the peer already has the object's id, so
      // the HRESULT is the whole answer. FindExport also keeps the interface it obtained, which
      // spares the object a second query when calls for that interface arrive.
      SendFailure(connection, header.callId,
                  connection.FindExport(header.objectId, header.interfaceId, &pointer));
      return;
    }
    default:
      break;
  }
  connection.Close();
}

}  // namespace

// S_OK means that a well-formed reply came, not that the call succeeded; that is in
// answer->result. answer->outs is then placed at the first out value and reads from the bytes in
// *reply, so reply must outlive answer.
HRESULT SendProxyCall(Connection& connection, WireWriter& request, std::vector<uint8_t>* reply,
                      ProxyReply* answer) {
  const HRESULT sent = connection.Call(request, reply);
  if (FAILED(sent)) return sent;
  FrameHeader header;
  std::span<const uint8_t> body;
  answer->outs = WireReader({});
  uint8_t outsFollow = 0;
  if (ReadFrameHeader(*reply, &header, &body)) {
    answer->outs = WireReader(body);
    if (answer->outs.I32(&answer->result) && answer->outs.U8(&outsFollow) && outsFollow <= 1) {
      answer->outsFollow = outsFollow == 1;
      return S_OK;
    }
  }
  // Reached when the header, the result or the follow byte could not be read, or that byte was
  // neither 0 nor 1. What else the peer sends cannot be relied on after that, so the connection
  // ends.
  connection.Close();
  return RPC_E_INVALID_DATA;
}

// Run it once the out values have been read, since the error record comes right behind them.
// Reading too few or too many of them shows up here as a record that does not parse or as bytes
// left over.
bool FinishProxyReply(Connection& connection, ProxyReply& answer) {
  ErrorRecord error;
  bool hasError = false;
  if (!ReadErrorRecord(answer.outs, &error, &hasError) || !answer.outs.AtEnd()) {
    connection.Close();
    return false;
  }
  if (FAILED(answer.result)) {
    if (hasError) {
      SetThreadErrorRecord(error);
    } else {
      // A failure without a record clears this thread's error information, so the caller does not
      // take an older record for this failure. A successful call leaves it alone.
      SetErrorInfo(0, nullptr);
    }
  }
  return true;
}

// The client's half of HandleMemberCall, driven by the same parameter list. arguments[i] is the
// address of parameter i: of the value itself for a by-value parameter, of the caller's pointer
// for a by-reference one.
HRESULT CallThroughProxy(void* self, uint32_t slot, void* const* arguments) {
  auto* proxy = static_cast<InterfaceProxy*>(self);
  const RemoteInterface& description = *proxy->description;
  if (slot >= description.bySlot.size() || description.bySlot[slot] == nullptr) return E_NOTIMPL;
  const DispatchMember& member = *description.bySlot[slot];
  ProxyManager& manager = *proxy->manager;
  Connection& connection = manager.GetConnection();
  const std::size_t count = member.parameters.size();
  // Out values the call does not bring back read as empty.
  auto clearOuts = [&] {
    for (std::size_t i = 0; i < count; ++i) {
      const VARTYPE type = member.parameters[i];
      // In-out parameters are skipped: they still hold a value that the caller owns, and resetting
      // it would lose a string or reference.
      if ((type & VT_BYREF) == 0 || (member.ParameterFlags(i) & PARAMFLAG_FIN) != 0) continue;
      if (void* pointed = *static_cast<void* const*>(arguments[i])) {
        ClearCallerOut(type & VT_TYPEMASK, pointed);
      }
    }
  };
  // Tested before anything is written, so a proxy whose connection has ended exports nothing.
  if (connection.Ended()) {
    clearOuts();
    return RPC_E_DISCONNECTED;
  }

  FrameHeader header;
  header.kind = FrameKind::Call;
  header.objectId = manager.ObjectId();
  header.interfaceId = description.iid;
  header.member = slot;
  WireWriter request(header);
  ConnectionInterfaceWire interfaces(connection);
  // A VT_I4 parameter followed by an out BSTR pointer is sent as the 4 bytes of the number and a
  // byte 1; with a null pointer that byte is 0. The string's old contents are not sent, because it
  // is not an in parameter.
  for (std::size_t i = 0; i < count; ++i) {
    const VARTYPE type = member.parameters[i] & VT_TYPEMASK;
    HRESULT written = S_OK;
    if ((member.parameters[i] & VT_BYREF) == 0) {
      written = WriteTypedValue(request, type, arguments[i], interfaces);
    } else {
      void* pointed = *static_cast<void* const*>(arguments[i]);
      request.U8(pointed != nullptr ? 1 : 0);
      if (pointed != nullptr && (member.ParameterFlags(i) & PARAMFLAG_FIN) != 0) {
        written = WriteTypedValue(request, type, pointed, interfaces);
      }
    }
    if (FAILED(written)) {
      // Earlier parameters may already have exported objects for this request, which will now not
      // be sent.
      interfaces.Abandon();
      clearOuts();
      return written;
    }
  }

  std::vector<uint8_t> reply;
  ProxyReply answer;
  const HRESULT sent = SendProxyCall(connection, request, &reply, &answer);
  if (FAILED(sent)) {
    interfaces.Abandon();
    clearOuts();
    return sent;
  }
  // The reply brought no values, so out parameters are emptied while in-out ones keep what the
  // caller passed in.
  if (!answer.outsFollow) {
    clearOuts();
  } else {
    // The out values come back for every pointer the caller gave, in order.
    for (std::size_t i = 0; i < count; ++i) {
      if ((member.parameters[i] & VT_BYREF) == 0) continue;
      void* pointed = *static_cast<void* const*>(arguments[i]);
      // The stub wrote nothing for a null pointer, so nothing may be read for it either, or the
      // later values would be taken from the wrong place.
      if (pointed == nullptr) continue;
      ArgumentCell cell;
      cell.Init(member.parameters[i]);
      if (!cell.Read(answer.outs, interfaces)) {
        cell.Free();
        connection.Close();
        clearOuts();
        return RPC_E_INVALID_DATA;
      }
      // The old in-out value is freed after the new one has been read, so a reply damaged at this
      // point leaves the caller's value intact.
      if ((member.ParameterFlags(i) & PARAMFLAG_FIN) != 0) FreeCallerValue(cell.type, pointed);
      StoreCallerValue(cell, pointed);
    }
  }
  // Comes after the out values because the error record is the last part of the reply; the
  // callee's HRESULT counts once the whole reply has been accepted.
  if (!FinishProxyReply(connection, answer)) return RPC_E_INVALID_DATA;
  return answer.result;
}

// Entry point for a frame that asks this process to do something. The reader works directly on
// frame, so its bytes must stay in place until the call has been carried out.
void HandleIncomingCall(Connection& connection, std::span<const uint8_t> frame) {
  FrameHeader header;
  std::span<const uint8_t> body;
  // Without a readable header there is no call id to answer to, so closing the connection is the
  // one way to end the peer's wait.
  if (!ReadFrameHeader(frame, &header, &body)) {
    connection.Close();
    return;
  }
  WireReader in(body);
  // Running out of memory during a call becomes an answer to that call, so the caller does not
  // wait on and the exception does not leave through the pool thread.
  try {
    if (header.kind == FrameKind::Call) {
      HandleInterfaceCall(connection, header, in);
    } else {
      HandleControl(connection, header, in);
    }
  } catch (const std::bad_alloc&) {
    SendFailure(connection, header.callId, E_OUTOFMEMORY);
  }
}

}  // namespace platform::remoting
