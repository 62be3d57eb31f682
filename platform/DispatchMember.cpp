// Conversions of late-bound arguments to the parameter types of the engine's interfaces.
#include "platform/DispatchMember.h"

#include <limits>

namespace platform::dispatch_detail {

// Turns each late-bound VARIANT argument into the C++ value an interface member takes. Typed slots
// look through one reference with ViewArgument and then switch on the type found, while the
// VARIANT slot does its own unwrapping. CallMember loads the slots in parameter order, stops
// converting at the first failure, and then passes each slot's Get to the member. The slots
// outlive that call, so a string converted or an interface queried here stays valid until the
// member returns.
HRESULT ViewArgument(const VARIANT& argument, VARIANT* view) {
  // One level only: a reference to a reference is not followed.
  if (FAILED(VariantReferencedValue(argument, view)) || (view->vt & VT_BYREF) != 0) {
    return DISP_E_TYPEMISMATCH;
  }
  return S_OK;
}

HRESULT In<int32_t>::Load(const VARIANT& argument) {
  VARIANT view;
  if (FAILED(ViewArgument(argument, &view))) return DISP_E_TYPEMISMATCH;
  switch (view.vt) {
    case VT_I4: value = view.lVal; return S_OK;
    // The stored boolVal is passed on as a number, so automation's true arrives as -1, not 1.
    case VT_BOOL: value = view.boolVal; return S_OK;
    case VT_UI4:
      // 2147483647 still fits; 2147483648 is refused, because the cast would turn it negative.
      if (view.ulVal > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) {
        return DISP_E_OVERFLOW;
      }
      value = static_cast<int32_t>(view.ulVal);
      return S_OK;
    default:
      return DISP_E_TYPEMISMATCH;
  }
}

HRESULT In<uint32_t>::Load(const VARIANT& argument) {
  VARIANT view;
  if (FAILED(ViewArgument(argument, &view))) return DISP_E_TYPEMISMATCH;
  switch (view.vt) {
    case VT_UI4: value = view.ulVal; return S_OK;
    case VT_I4:
      // Without this check, -1 would reach the member as 4294967295.
      if (view.lVal < 0) return DISP_E_OVERFLOW;
      value = static_cast<uint32_t>(view.lVal);
      return S_OK;
    default:
      return DISP_E_TYPEMISMATCH;
  }
}

HRESULT In<float>::Load(const VARIANT& argument) {
  VARIANT view;
  if (FAILED(ViewArgument(argument, &view))) return DISP_E_TYPEMISMATCH;
  switch (view.vt) {
    case VT_R4: value = view.fltVal; return S_OK;
    // Large integers are rounded, not refused: 16777217 becomes 16777216.
    case VT_I4: value = static_cast<float>(view.lVal); return S_OK;
    case VT_UI4: value = static_cast<float>(view.ulVal); return S_OK;
    default:
      return DISP_E_TYPEMISMATCH;
  }
}

HRESULT In<BSTR>::Load(const VARIANT& argument) {
  VARIANT view;
  if (FAILED(ViewArgument(argument, &view))) return DISP_E_TYPEMISMATCH;
  if (view.vt == VT_BSTR) {
    // No copy is made: converted stays empty, so Get falls back to the caller's string, which may
    // be null.
    borrowed = view.bstrVal;
    return S_OK;
  }
  // Numbers and booleans are accepted as their text, as script clients pass them.
  if (view.vt != VT_I4 && view.vt != VT_UI4 && view.vt != VT_R4 && view.vt != VT_BOOL) {
    return DISP_E_TYPEMISMATCH;
  }
  // The string made here passes to converted, so text must not be cleared afterwards; that would
  // free what the slot now owns.
  VARIANT text;
  const HRESULT changed = VariantChangeType(&text, &view, 0, VT_BSTR);
  // Running out of memory keeps its own code, so the caller does not take it for a bad argument.
  if (FAILED(changed)) return changed == E_OUTOFMEMORY ? changed : DISP_E_TYPEMISMATCH;
  *converted.Receive() = text.bstrVal;
  return S_OK;
}

HRESULT In<IDispatch*>::Load(const VARIANT& argument) {
  VARIANT view;
  if (FAILED(ViewArgument(argument, &view))) return DISP_E_TYPEMISMATCH;
  if (view.vt == VT_DISPATCH) {
    borrowed = view.pdispVal;
    return S_OK;
  }
  if (view.vt != VT_UNKNOWN) return DISP_E_TYPEMISMATCH;
  // A null object is a valid argument: both pointers stay null and Get answers null.
  if (view.punkVal == nullptr) return S_OK;
  // The reference gained here is held by queried and released when the slot goes away after the
  // call.
  return SUCCEEDED(QueryInterfaceInto(view.punkVal, IID_IDispatch, queried))
             ? S_OK
             : DISP_E_TYPEMISMATCH;
}

HRESULT In<IUnknown*>::Load(const VARIANT& argument) {
  VARIANT view;
  if (FAILED(ViewArgument(argument, &view))) return DISP_E_TYPEMISMATCH;
  if (view.vt != VT_UNKNOWN && view.vt != VT_DISPATCH) return DISP_E_TYPEMISMATCH;
  // Reading punkVal also works for VT_DISPATCH, because the pointers share storage and IDispatch
  // derives from IUnknown.
  value = view.punkVal;
  return S_OK;
}

HRESULT In<VARIANT>::Load(const VARIANT& argument) {
  // Only a reference to a VARIANT is unwrapped. Others, such as VT_BYREF | VT_I4, reach the member
  // still as references.
  if (argument.vt == (VT_BYREF | VT_VARIANT)) {
    if (argument.pvarVal == nullptr) return DISP_E_TYPEMISMATCH;
    value = *argument.pvarVal;
  } else {
    value = argument;
  }
  return S_OK;
}

}  // namespace platform::dispatch_detail
