// The fixed entries of every generic proxy's virtual table (IUnknown and IDispatch) and the two
// ends of the calls that are not members of a table. Internal to the remoting layer.
#pragma once

#include "platform/Com.h"
#include "platform/DispParams.h"
#include "platform/remoting/Connection.h"
#include "platform/remoting/ProxyManager.h"

#include <span>

namespace platform::remoting {

HRESULT ProxyQueryInterface(InterfaceProxy* self, const IID& iid, void** object);
uint32_t ProxyAddRef(InterfaceProxy* self);
uint32_t ProxyRelease(InterfaceProxy* self);
HRESULT ProxyGetTypeInfoCount(InterfaceProxy* self, uint32_t* count);
HRESULT ProxyGetTypeInfo(InterfaceProxy* self, uint32_t index, LCID locale, ITypeInfo** typeInfo);
HRESULT ProxyGetIDsOfNames(InterfaceProxy* self, const IID& iid, char16_t** names, uint32_t count,
                           LCID locale, DISPID* ids);
HRESULT ProxyInvoke(InterfaceProxy* self, DISPID member, const IID& iid, LCID locale,
                    uint16_t flags, DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                    uint32_t* argumentError);
// Stands in a slot that no row describes. Taking no parameters and returning an HRESULT, it may
// stand for any member: the caller cleans up the arguments it passed.
HRESULT ProxyNotRemotable();

// The reply to a proxy's call: the call's result, whether out values follow and the reader
// positioned at them.
struct ProxyReply {
  HRESULT result = S_OK;
  bool outsFollow = false;
  WireReader outs{{}};
};

// Sends one call of a proxy and reads the start of its reply into *answer (reply holds the
// bytes). Answers the transport's failure (RPC_E_DISCONNECTED, RPC_S_CALL_FAILED,
// RPC_E_INVALID_DATA) or S_OK.
HRESULT SendProxyCall(Connection& connection, WireWriter& request, std::vector<uint8_t>* reply,
                      ProxyReply* answer);
// Reads the error information that ends a reply and sets it as the calling thread's when the
// call failed. False (and the connection closed) when the reply does not read.
bool FinishProxyReply(Connection& connection, ProxyReply& answer);

// Carries out a Call or Control frame that arrived on connection and sends its reply. A frame
// that does not read closes the connection.
void HandleIncomingCall(Connection& connection, std::span<const uint8_t> frame);

// The IDispatch members (slots 3 to 6) of an exported object's interface.
HRESULT StubDispatchCall(IDispatch* target, uint32_t slot, WireReader& in, WireWriter& out,
                         InterfaceWire& interfaces, bool* damaged);

// The hand-written proxies and stubs of IClassFactory and IPersistStream.
RemoteInterface ClassFactoryRemoteInterface();
RemoteInterface PersistStreamRemoteInterface();

// The object the class table serves for a class registered for local-server activation; the
// activation failures of CoGetClassObject otherwise. Defined by the class table.
HRESULT GetServedClassObject(const CLSID& classId, IUnknown** classObject);
// Whether the class still serves activations (it is registered and not suspended).
bool ClassStillServes(const CLSID& classId);

}  // namespace platform::remoting
