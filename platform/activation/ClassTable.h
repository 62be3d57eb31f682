// The process's class table: class objects registered by CLSID, and the activation calls that
// reach them (CoGetClassObject, CoCreateInstance).
#pragma once

#include "platform/Com.h"

#include <cstdint>

namespace platform {

inline constexpr IID IID_IClassFactory = MakeGuid("00000001-0000-0000-C000-000000000046");

struct IClassFactory : IUnknown {
  // outer: the controlling object of an aggregate, or null.
  virtual HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) = 0;
  // lock (a BOOL) non-zero takes a lock that keeps the server running; zero gives one back.
  virtual HRESULT LockServer(int32_t lock) = 0;

protected:
  ~IClassFactory() = default;
};

// Registration flags. Only REGCLS_MULTIPLEUSE is offered here: one class object serves every
// activation until it is revoked.
inline constexpr uint32_t REGCLS_SINGLEUSE = 0;
inline constexpr uint32_t REGCLS_MULTIPLEUSE = 1;

// Every call here needs the calling thread to be in an apartment (CoInitializeEx): without one
// it answers CO_E_NOTINITIALIZED.

// Registers classObject (one reference is kept until it is revoked) for the class and the class
// contexts given, and stores the cookie that revokes it. E_INVALIDARG for a null object or
// cookie, no context or other flags than REGCLS_MULTIPLEUSE; CO_E_OBJISREG when the class
// already has a class object. With CLSCTX_LOCAL_SERVER the class is also published for other
// processes (platform/remoting/LocalServer.h); CO_E_OBJISREG when another process serves it.
HRESULT CoRegisterClassObject(const CLSID& classId, IUnknown* classObject, uint32_t classContext,
                              uint32_t flags, uint32_t* cookie);

// Removes the registration and releases the class object. CO_E_OBJNOTREG for an unknown cookie.
HRESULT CoRevokeClassObject(uint32_t cookie);

// Stops every class object registered now from serving activations: afterwards CoGetClassObject
// and CoCreateInstance for their classes answer CO_E_SERVER_STOPPING, until they are revoked.
// Published classes are withdrawn at once, so other processes start a new server.
HRESULT CoSuspendClassObjects();

// The registered class object of the class, asked for iid, when one of the class contexts given
// matches one it was registered for. Otherwise, with CLSCTX_LOCAL_SERVER among the contexts, a
// proxy for the class object of the class's local server in another process, which is started
// when it does not run (platform/remoting/Activation.h). The server information is ignored.
// REGDB_E_CLASSNOTREG when no class object matches and no local server is registered,
// CO_E_SERVER_STOPPING when it is suspended, CO_E_SERVER_EXEC_FAILURE when the local server could
// not be reached in time, E_INVALIDARG for a null result; the result is null on every failure.
HRESULT CoGetClassObject(const CLSID& classId, uint32_t classContext, void* serverInfo,
                         const IID& iid, void** object);

// A new object of the class through its class object's IClassFactory::CreateInstance, asked for
// iid; from a local server in another process in one request, which the server answers only
// while it still takes activations. Failures of CoGetClassObject and of the class factory come
// back unchanged; the result is null on every failure.
HRESULT CoCreateInstance(const CLSID& classId, IUnknown* outer, uint32_t classContext,
                         const IID& iid, void** object);

}  // namespace platform
