// What an IDispatch::Invoke call carries: its arguments, its flags and the exception record a
// failing member fills.
#pragma once

#include "platform/Bstr.h"
#include "platform/Com.h"
#include "platform/Variant.h"

#include <cstdint>

namespace platform {

// The interface id that GetIDsOfNames and Invoke expect as their reserved argument.
inline constexpr IID IID_NULL{};

// Invoke flags.
inline constexpr uint16_t DISPATCH_METHOD = 0x1;
inline constexpr uint16_t DISPATCH_PROPERTYGET = 0x2;
inline constexpr uint16_t DISPATCH_PROPERTYPUT = 0x4;
inline constexpr uint16_t DISPATCH_PROPERTYPUTREF = 0x8;

inline constexpr DISPID DISPID_UNKNOWN = -1;
inline constexpr DISPID DISPID_VALUE = 0;
// The name of the new value of a property put.
inline constexpr DISPID DISPID_PROPERTYPUT = -3;

// The arguments of one call. They are stored last first: rgvarg[cArgs - 1] is the first argument.
// Named arguments (only the value of a property put here) come first in rgvarg.
struct DISPPARAMS {
  VARIANT* rgvarg = nullptr;
  DISPID* rgdispidNamedArgs = nullptr;
  uint32_t cArgs = 0;
  uint32_t cNamedArgs = 0;
};

// Filled by Invoke when it answers DISP_E_EXCEPTION; the caller frees the strings.
struct EXCEPINFO {
  uint16_t wCode = 0;
  uint16_t wReserved = 0;
  BSTR bstrSource = nullptr;
  BSTR bstrDescription = nullptr;
  BSTR bstrHelpFile = nullptr;
  uint32_t dwHelpContext = 0;
  void* pvReserved = nullptr;
  HRESULT (*pfnDeferredFillIn)(EXCEPINFO*) = nullptr;
  HRESULT scode = 0;
};

}  // namespace platform
