// The COM object model the engine's interfaces are built on: IUnknown, IDispatch and the
// per-thread apartment bookkeeping of CoInitializeEx and CoUninitialize.
#pragma once

#include "platform/Guid.h"
#include "platform/HResult.h"

#include <cstdint>

namespace platform {

inline constexpr IID IID_IUnknown = MakeGuid("00000000-0000-0000-C000-000000000046");
inline constexpr IID IID_IDispatch = MakeGuid("00020400-0000-0000-C000-000000000046");

// Objects free themselves in Release, so nobody deletes through an interface pointer.
struct IUnknown {
  virtual HRESULT QueryInterface(const IID& iid, void** object) = 0;
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;

protected:
  ~IUnknown() = default;
};

// Types of the automation side that only the type-library layer defines; the interfaces
// here pass them by pointer.
struct ITypeInfo;
struct DISPPARAMS;
struct VARIANT;
struct EXCEPINFO;
using DISPID = int32_t;
using LCID = uint32_t;

struct IDispatch : IUnknown {
  virtual HRESULT GetTypeInfoCount(uint32_t* count) = 0;
  virtual HRESULT GetTypeInfo(uint32_t index, LCID locale, ITypeInfo** typeInfo) = 0;
  virtual HRESULT GetIDsOfNames(const IID& iid, char16_t** names, uint32_t count, LCID locale,
                                DISPID* ids) = 0;
  virtual HRESULT Invoke(DISPID member, const IID& iid, LCID locale, uint16_t flags,
                         DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                         uint32_t* argumentError) = 0;

protected:
  ~IDispatch() = default;
};

// Concurrency flags of CoInitializeEx.
inline constexpr uint32_t COINIT_MULTITHREADED = 0x0;
inline constexpr uint32_t COINIT_APARTMENTTHREADED = 0x2;
inline constexpr uint32_t COINIT_DISABLE_OLE1DDE = 0x4;
inline constexpr uint32_t COINIT_SPEED_OVER_MEMORY = 0x8;

// Class contexts of object activation.
inline constexpr uint32_t CLSCTX_INPROC_SERVER = 0x1;
inline constexpr uint32_t CLSCTX_INPROC_HANDLER = 0x2;
inline constexpr uint32_t CLSCTX_LOCAL_SERVER = 0x4;
inline constexpr uint32_t CLSCTX_REMOTE_SERVER = 0x10;
inline constexpr uint32_t CLSCTX_ALL =
    CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;

enum class ComApartment { None, SingleThreaded, MultiThreaded };

// Joins the calling thread to an apartment. S_OK for the first call on the thread, S_FALSE for a
// nested call of the same kind (still to be balanced by CoUninitialize), RPC_E_CHANGED_MODE when
// the thread is already in the other kind of apartment (not to be balanced), E_INVALIDARG for a
// reserved pointer or unknown flags.
HRESULT CoInitializeEx(void* reserved, uint32_t flags);
// CoInitializeEx with the apartment-threaded flag.
HRESULT CoInitialize(void* reserved);
// Balances one successful CoInitializeEx; the thread leaves its apartment with the last one.
// Without a matching call it does nothing.
void CoUninitialize();
ComApartment CurrentComApartment();

}  // namespace platform
